#!/usr/bin/env bash
# Runs one GoogleTest binary, or one shard of it (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), as one process with its
# cases in a random order: CTest's command for every test binary (kestrion_add_tests in cmake/kestrion.cmake).
#   run_gtest.sh NAME BINARY [GTEST ARGUMENTS...]
# The order comes from KESTRION_TEST_SEED (1 to 99999) when it is set, else from a new random seed; the seed is
# printed before the cases and, when a case fails, again at the end with the command that replays the same order,
# so that a case that fails only after another one left something behind can be found and mended.
set -u
name=$1
binary=$2
shift 2
seed=${KESTRION_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
shard=""
if [ -n "${GTEST_TOTAL_SHARDS:-}" ]; then
  shard="GTEST_TOTAL_SHARDS=$GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX=${GTEST_SHARD_INDEX:-0} "
fi
echo "$name: cases in a random order, seed $seed"
"$binary" --gtest_shuffle --gtest_random_seed="$seed" "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "$name: failed with the cases in the order of seed $seed (status $status); the same order again:"
  echo "  KESTRION_TEST_SEED=$seed ctest --preset dev -R '^$name\$'"
  echo "  ${shard}$binary --gtest_shuffle --gtest_random_seed=$seed"
fi
exit "$status"
