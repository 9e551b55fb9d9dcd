#!/bin/sh
# RunTestInOwnFolder.sh <folder> <program> [arguments...]
# Runs a test program in a folder of its own, emptied first. A program writes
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
exec "$@"
