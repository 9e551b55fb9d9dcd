#!/bin/sh
# RunTestInOwnFolder.sh <folder> <program> [arguments...]
# Runs a GoogleTest program in a folder of its own, emptied first. A program writes
# its settings file and logs where it runs, named after itself: shards of one
# program would share them with each other and with every earlier run, so a
# window placement written by one case could be overwritten by another
# process halfway through.
set -e
folder="$1"
shift
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
# A GoogleTest program runs its cases in a shuffled order, so that a case
# leaning on what an earlier one left behind shows. The seed is printed
# first; QEL_GTEST_SEED=<seed> runs the same order again.
seed="${QEL_GTEST_SEED:-$(($(od -An -N4 -tu4 /dev/urandom) % 99999 + 1))}"
echo "test order: --gtest_shuffle --gtest_random_seed=$seed (QEL_GTEST_SEED=$seed runs it again)"
exec "$@" --gtest_shuffle --gtest_random_seed="$seed"
