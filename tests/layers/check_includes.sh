#!/usr/bin/env bash
# Each layer of the game code includes only itself and the layers below it,
# so a lower layer never depends on a higher one. Lowest first:
layers=(platform core profile world actors modes scenes app)
# The platform's own files include only the platform layer.
set -uo pipefail
src=${1:-$(dirname "$0")/../../src}
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[i]}]=$i; done
bad=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  layer=${rel%%/*}
  mine=${rank[$layer]:--1}
  [ "$mine" -ge 0 ] || continue
  while IFS=: read -r line target; do
    dir=${target%%/*}
    theirs=${rank[$dir]:--1}
    [ "$theirs" -ge 0 ] || continue  # a header beside the file, or a generated one
    if [ "$theirs" -gt "$mine" ]; then
      echo "src/$rel:$line: includes \"$target\": $layer may include only layers below it (${layers[*]:0:$mine})" >&2
      bad=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find "$src" -name '*.cpp' -o -name '*.h' | sort)
[ "$bad" = 0 ] && echo "every include goes to the same layer or one below it"
exit "$bad"
