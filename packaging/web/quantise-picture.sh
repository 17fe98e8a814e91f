#!/bin/sh
# quantise-picture.sh PNGQUANT OUT IN "OPTIONS"...: the smallest of IN's palette copies made with
# each set of pngquant options, into OUT; IN as it was when none keeps its quality floor.
# (Heavier dithering at a lower quality can cost more bytes than it saves in colours.)
set -eu
pngquant="$1" out="$2" in="$3"
shift 3
cp "$in" "$out"
trial="$out.trial"
for options in "$@"; do
  # shellcheck disable=SC2086 # each argument is a list of options
  if "$pngquant" $options --speed 1 --strip --force --output "$trial" "$in" 2>/dev/null &&
    [ "$(wc -c <"$trial")" -lt "$(wc -c <"$out")" ]; then
    mv "$trial" "$out"
  fi
done
rm -f "$trial"
