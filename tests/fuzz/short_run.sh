#!/usr/bin/env bash
# Usage: short_run.sh SOURCE_DIR BUILD_DIR SECONDS
# The short run of the replay reader's libFuzzer target that ./run-tests
# makes: builds tests/fuzz/replay_fuzz.cpp with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer against the reader's own sources alone (no
# whole clang tree of the game), then fuzzes it for SECONDS from its seed
# corpus and dictionary. Fails on any crash, leak, timeout or sanitizer
# report, keeping the input in BUILD_DIR/fuzz-short/. Without clang's
# libFuzzer it reports itself skipped (status 77). The long runs of every
# target are tools/fuzz/run-fuzzers'.
set -u
source_dir=$1 build_dir=$2 seconds=$3
out=$build_dir/fuzz-short
command -v clang++ >/dev/null || { echo "no clang++: install FUZZ_PACKAGES (tools/setup/common.sh)"; exit 77; }
rm -rf "$out" && mkdir -p "$out/corpus" "$out/artifacts" || exit 1
flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
  -fno-sanitize-recover=all -I "$build_dir/layers/core")
if ! clang++ "${flags[@]}" -o "$out/replay_fuzz" "$source_dir/tests/fuzz/replay_fuzz.cpp" \
  "$source_dir/src/core/replay_file.cpp" "$source_dir/src/util/safe_file.cpp" -lz 2>"$out/build.log"; then
  if grep -q "fuzzer" "$out/build.log" && ! clang++ -fsanitize=fuzzer -x c++ /dev/null -o /dev/null 2>/dev/null; then
    echo "clang++ has no libFuzzer: install FUZZ_PACKAGES (tools/setup/common.sh)"; exit 77
  fi
  cat "$out/build.log"; exit 1
fi
cp "$source_dir"/tests/fuzz/corpus/replay/* "$out/corpus/"
"$out/replay_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
  -print_final_stats=1 -dict="$source_dir/tests/fuzz/replay.dict" \
  -artifact_prefix="$out/artifacts/" "$out/corpus" >"$out/run.log" 2>&1
status=$?
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/run.log" | tail -n 1)
echo "replay reader fuzzed ${seconds}s: ${executions:-?} executions"
if [ "$status" -ne 0 ] || grep -qE '^==[0-9]+==ERROR|^SUMMARY: |ERROR: libFuzzer' "$out/run.log"; then
  grep -E '^==[0-9]+==ERROR|^SUMMARY: |ERROR: libFuzzer' "$out/run.log" | head -n 5
  echo "FAILED: see $out/run.log and $out/artifacts/"; exit 1
fi
