#!/usr/bin/env bash
# check_layers.sh: lists every #include "folder/..." that runs up the layer
# order, and fails if there is one.  The order (docs/ARCHITECTURE.md), lowest
# first; a folder may include its own layer and the layers below it:
#
#   platform shell symbology/core symbology/linear matrix dispatch render
#   production verify app theme windows
#
# theme (the themed controls) sits above app in that order but knows nothing
# of the core: it includes only platform/, shell/ and theme/.
#
# proofdesk is a program of its own and includes only proofdesk/; no product
# folder includes proofdesk/, tests/, tools/ or bench/.  The build checks the
# same order at link time (cmake/LudmarkLayers.cmake).
#
# It also lists every .cpp of a layer folder that its folder's CMakeLists.txt
# does not name (the source lists are explicit; app/main.cpp and
# windows/main.cpp are the programs).
set -euo pipefail
cd "$(dirname "$0")/.."

unlisted=0
for dir in platform shell symbology/core symbology/linear matrix dispatch render production verify app theme windows; do
  for file in "$dir"/*.cpp; do
    [ -e "$file" ] || continue
    name=${file##*/}
    [ "$file" = app/main.cpp ] || [ "$file" = windows/main.cpp ] && continue
    if ! grep -qx "[[:space:]]*$name" "$dir/CMakeLists.txt"; then
      echo "$file: not in $dir/CMakeLists.txt"
      unlisted=$((unlisted + 1))
    fi
  done
done

layers="platform shell symbology/core symbology/linear matrix dispatch render production verify app theme windows"
folders="$layers proofdesk"

# shellcheck disable=SC2086
grep -rn --include='*.h' --include='*.cpp' --include='*.inc' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $folders |
  awk -v layers="$layers" '
    BEGIN {
      n = split(layers, order, " ")
      for (i = 1; i <= n; i++) rank[order[i]] = i
      split("proofdesk tests tools bench", outside, " ")
    }
    # The layer of a path: the longest layer name it starts with, or "".
    function layerOf(path,    i, best) {
      best = ""
      for (i = 1; i <= n; i++)
        if (index(path, order[i] "/") == 1 && length(order[i]) > length(best)) best = order[i]
      return best
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = $0; sub(/^[^:]*:/, "", rest)
      line = rest; sub(/:.*/, "", line)
      if (!match(rest, /"[^"]*"/)) next
      target = substr(rest, RSTART + 1, RLENGTH - 2)
      if (index(target, "/") == 0) next  # a file beside this one
      bad = ""
      if (index(file, "proofdesk/") == 1) {
        if (index(target, "proofdesk/") != 1) bad = "proofdesk includes only proofdesk/"
      } else if (index(file, "theme/") == 1 && index(target, "platform/") != 1 &&
                 index(target, "shell/") != 1 && index(target, "theme/") != 1) {
        bad = "theme includes only platform/, shell/ and theme/"
      } else {
        from = layerOf(file); to = layerOf(target)
        for (i = 1; i <= 4; i++)
          if (index(target, outside[i] "/") == 1) bad = "a product folder never includes " outside[i] "/"
        if (bad == "" && to != "" && rank[to] > rank[from]) bad = to " is above " from
      }
      if (bad != "") {
        printf "%s:%s: #include \"%s\": %s\n", file, line, target, bad
        found++
      }
    }
    END {
      if (found) {
        printf "check_layers: %d include(s) run up the layer order\n", found
        exit 1
      }
      print "check_layers: every include stays within its layer or below"
    }'
if [ "$unlisted" -ne 0 ]; then
  echo "check_layers: $unlisted source file(s) missing from their folder's list"
  exit 1
fi
