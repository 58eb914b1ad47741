#!/bin/sh
# Builds and runs the minimal host of docs/host-integration.md (section 10) as the page prints it.
# Usage: guide_host_test.sh GUIDE JAVAC JAVA LIBDIR ASSETS SCRATCH
set -eu
guide=$1 javac=$2 java=$3 lib=$4 assets=$5 scratch=$6
rm -rf "$scratch" && mkdir -p "$scratch/classes" "$scratch/data"
# The java block that follows the marker line, without its fences.
awk '/^<!-- minimal desktop host: MinimalHost.java -->$/ { marked = 1; next }
     marked && /^```java$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$guide" > "$scratch/MinimalHost.java"
if ! grep -q 'class MinimalHost' "$scratch/MinimalHost.java"; then
  echo "no MinimalHost block found in $guide" >&2
  exit 1
fi
"$javac" -Xlint:all -Werror -cp "$lib/icecream.jar" -d "$scratch/classes" "$scratch/MinimalHost.java"
out=$("$java" -Djava.library.path="$lib" -cp "$lib/icecream.jar:$scratch/classes" MinimalHost "$assets" \
      "$scratch/data")
echo "$out"
echo "$out" | grep -qx 'library [0-9][0-9.]*' || { echo "no version line" >&2; exit 1; }
echo "$out" | grep -qx 'kitchen shown' || { echo "the guide's host did not reach the kitchen" >&2; exit 1; }
test -f "$scratch/data/settings.json" || { echo "no settings written into the data folder" >&2; exit 1; }
