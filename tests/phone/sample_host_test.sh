#!/bin/sh
# The sample host (lib/icecream-sample.jar) plays the game in a window under Xvfb: a click on Play and one on
# the chocolate tile, sent as X mouse events, reach the game as touches; the frames it shows come from
# readPixels. Usage: sample_host_test.sh JAVA LIBDIR ASSETS SCRATCH
set -eu
java=$1 lib=$2 assets=$3 scratch=$4
for tool in xvfb-run xdotool; do
  command -v $tool > /dev/null || { echo "needs $tool (apt-get install xvfb xdotool)"; exit 77; }
done
rm -rf "$scratch" && mkdir -p "$scratch"
cat > "$scratch/play.sh" <<SCRIPT
set -e
"$java" -Djava.library.path="$lib" -jar "$lib/icecream-sample.jar" --assets "$assets" --data "$scratch/data" \
  --seconds 16 --dump "$scratch/dump.json" --screenshot "$scratch/last.png" &
host=\$!
window=\$(xdotool search --sync --name 'Ice Cream Maker')
# The game's time follows the frames drawn: generous waits leave room for a busy machine.
sleep 5
# Play (design point 865, 167), then, once the chooser is up, the chocolate tile (312, 383).
xdotool mousemove --window \$window 865 601 mousedown 1 sleep 0.1 mouseup 1
sleep 5
xdotool mousemove --window \$window 312 385 mousedown 1 sleep 0.1 mouseup 1
wait \$host
SCRIPT
xvfb-run -a -s '-screen 0 1280x1024x24' sh "$scratch/play.sh"
grep -q '"scene": *"IceCreamMakerClass1"' "$scratch/dump.json" || { echo "not in the kitchen" >&2; exit 1; }
grep -q '"flavour": *5' "$scratch/dump.json" || { echo "the chocolate tile was not chosen" >&2; exit 1; }
test -s "$scratch/last.png" || { echo "no frame shown" >&2; exit 1; }
