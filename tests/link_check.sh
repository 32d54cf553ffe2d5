#!/bin/bash
# The core test programs link Qt Core (and Qt Test) only: no Widgets, Gui or
# Network, so a core that starts to need a window fails here.
#   link_check.sh program...
status=0
for program in "$@"; do
  libs=$(ldd "$program") || { echo "$program: ldd failed"; status=1; continue; }
  bad=$(grep -oE 'libQt6(Widgets|Gui|Network|OpenGL)[^ ]*' <<<"$libs" | sort -u)
  if [ -n "$bad" ]; then
    echo "$(basename "$program") links $(echo $bad)"
    status=1
  fi
done
exit $status
