# What bench/run.sh and bench/scale.sh share; sourced after WORK and
# STACKWISE are set. MASTER is the collection each figure copies.

# value NAME < "NAME VALUE" lines
value() { awk -v k="$1" '$1 == k { print $2; exit }'; }
median() {
  sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "nan" }'
}
# A synced fresh copy of the master, so that a timed syncfs flushes only
# what the command itself wrote.
fresh() {
  rm -rf "$WORK/run"
  cp -a "$MASTER" "$WORK/run"
  sync -f "$WORK/run"
  echo "$WORK/run"
}
# empty DIR [modern]: a synced folder holding only the default files
empty() {
  rm -rf "$1"
  mkdir "$1"
  (cd "$1" && "$STACKWISE" --init >/dev/null)
  if [ "${2:-}" = modern ]; then (cd "$1" && "$STACKWISE" limits --modern >/dev/null); fi
  sync -f "$1"
}
