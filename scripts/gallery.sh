#!/usr/bin/env bash
# Draws every scene of the build list with `gemar shot` into docs/gallery/ and
# writes docs/gallery.md, a grid of the pictures with their scene paths.
# Each scene gets a small scenario: it is loaded, the gem is put in view a
# moment later (AR scenes show their content on it), and the picture is taken
# a little into the scene's action. Needs only a built gemar:
#   scripts/gallery.sh [GEMAR]     (default: build/release/gemar, else build/asan/gemar)
# Run from anywhere; it works in the repository the script lives in.
# The pictures are kept small for the repository: with Debian's pngquant
# installed each is cut to 64 colours (a quarter of the bytes, the same look at
# this size); without it optipng, when present, packs them losslessly.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
gemar=${1:-}
if [[ -z "$gemar" ]]; then
  for candidate in build/release/gemar build/asan/gemar; do
    if [[ -x "$candidate" ]]; then gemar=$candidate; break; fi
  done
fi
if [[ -z "$gemar" || ! -x "$gemar" ]]; then
  echo "gallery.sh: no gemar found; build it first (cmake --build --preset release) or name it" >&2
  exit 2
fi

size=270x480  # small pictures keep the repository light
moment=1.5    # seconds into the scene
out=docs/gallery
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The build list's entries, in order: the quoted path of each "  - " line under scenes:.
mapfile -t scenes < <(sed -n 's/^[[:space:]]*-[[:space:]]*"\([^"]*\)".*/\1/p' scenes/build.yaml)
if [[ ${#scenes[@]} -eq 0 ]]; then
  echo "gallery.sh: no scenes in scenes/build.yaml" >&2
  exit 2
fi

# Makes a drawn picture small in place: lossy to 64 colours, else lossless, else as drawn.
shrink() {
  if command -v pngquant >/dev/null; then
    pngquant 64 --speed 3 --strip --force --ext .png "$1"
  elif command -v optipng >/dev/null; then
    optipng -quiet -o2 "$1"
  fi
}
if ! command -v pngquant >/dev/null && ! command -v optipng >/dev/null; then
  echo "gallery.sh: neither pngquant nor optipng is installed: the pictures stay as drawn (about four times larger)" >&2
fi

rm -rf "$out"
mkdir -p "$out"
page=docs/gallery.md
{
  echo "# Gallery"
  echo
  echo "Every scene of the build list as \`gemar shot\` draws it at $size, $moment s after it loads"
  echo "(AR scenes with the gem in view from the second frame). Redraw them all with"
  echo "\`scripts/gallery.sh\` after a build (with \`pngquant\` installed it keeps them small)."
  echo
} >"$page"

columns=4
row=()
failed=0
flush_row() {
  [[ ${#row[@]} -eq 0 ]] && return
  local header="|" rule="|" cells="|"
  for cell in "${row[@]}"; do
    header+=" ${cell%%$'\t'*} |"
    cells+=" ${cell#*$'\t'} |"
    rule+=" :---: |"
  done
  if [[ $first_row -eq 1 ]]; then
    printf '%s\n%s\n' "$header" "$rule" >>"$page"
    first_row=0
  else
    printf '%s\n' "$header" >>"$page"
  fi
  printf '%s\n' "$cells" >>"$page"
  row=()
}
first_row=1

for i in "${!scenes[@]}"; do
  path=${scenes[$i]}
  name=$(basename "$path")
  file=$(printf '%02d-%s.png' "$i" "$(echo "$name" | tr -c 'A-Za-z0-9\n' '-' | tr -s '-' | sed 's/^-//; s/-$//')")
  scenario="$work/$i.yaml"
  cat >"$scenario" <<EOF
# Scene $i of the build list, with the gem in view.
start: $i
save_folder: fresh
steps:
  - frames: 2
  - marker: {status: tracked, position: [0, -0.06, 0.3], rotation: [-50, 0, 0]}
  - wait: $moment
EOF
  # Status 1 (an expectation failed on the way: a scene without a marker) still gives a picture.
  status=0
  "$gemar" shot "$scenario" --at "$moment" --size "$size" --out "$out/$file" 2>"$work/$i.err" || status=$?
  if [[ $status -ge 2 || ! -f "$out/$file" ]]; then
    echo "gallery.sh: scene $i ($path) was not drawn: $(head -c 400 "$work/$i.err")" >&2
    failed=$((failed + 1))
    row+=("$i: \`$path\`"$'\t'"(not drawn)")
  else
    shrink "$out/$file"
    row+=("<img src=\"gallery/$file\" width=\"135\">"$'\t'"$i: \`$path\`")
  fi
  if [[ ${#row[@]} -eq $columns ]]; then flush_row; fi
done
flush_row
echo "gallery.sh: ${#scenes[@]} scenes, $failed not drawn, pictures in $out/, page $page"
[[ $failed -eq 0 ]]
