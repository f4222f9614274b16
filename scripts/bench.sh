#!/usr/bin/env bash
# Usage: scripts/bench.sh [--quick] [RUNS]
#
# Benchmark (not a test): figures of sonaro.exe beside two yardsticks built with the same
# compiler and size flags (-Os -s -static -mwindows):
#   - tools/bench/same_work_tray.c does the start-up work every volume utility must do and
#     nothing more: opens the sound device through the interfaces Sonaro uses (COM, the
#     Core Audio endpoint volume, the winmm mixer), builds a hidden window with a comparable
#     set of common controls v6, adds a tray icon. The fair comparison.
#   - tools/bench/minimal_tray.c is the least a tray program can be (hidden window, one tray
#     icon, a message loop).
# Figures:
#   - executable size, i686 and x86_64;
#   - start-up time to the message loop: CreateProcess until WaitForInputIdle returns,
#     median of RUNS starts (10 by default) of fresh copies, timed by tools/bench/measure.c;
#   - resident memory 2 s after start-up: VmRSS of the Wine process running the program;
#   - CPU time over 30 s of idling (the three programs idle at the same time): utime + stime
#     of that process, in clock ticks; Sonaro idles with its on-screen display on, after it
#     has shown it once and the display has faded out (measure.c osd);
#   - hot key latency, inside the program: posted WM_HOTKEY to the volume written and the
#     tray icon refreshed, median and 99th percentile of 1,000 commands
#     (tools/bench/in_process.cpp, the program's own code with the shell's tray call timed
#     at its seam), with where the time goes; the program's start-up phase by phase, the
#     same way; the cost of a program-in-front key with 300 processes given through the
#     process list's seam, median and 99th percentile of 1,000 presses, for a browser
#     (its family) and for a tool found by its executable's path;
#   - growth of handles, GDI objects, USER objects and resident memory of a running
#     sonaro.exe over 10,000 volume commands, 1,000 Applies and 500 openings of the tray menu,
#     driven from outside as the system and a user do, each use first warmed up until the
#     resident memory stops moving (measure.c growth; Wine's GetGuiResources counts
#     nothing, so there the GDI objects are read from the process's GDI handle table and the
#     USER objects counted by tools/bench/user_objects.c inside it).
# Runs under Wine in the environment scripts/wine-env.sh prepares (x86_64 builds; this
# host cannot run 32-bit Wine). The figures are printed with the targets and whether each
# is met, and the output ends with a summary of key=value lines; the exit code is non-zero
# only when something cannot be built or the Wine environment cannot be set up. Machine load
# skews the timings (the load average is shown): on a machine shared with other work the
# start-up medians and the hot key's 99th percentile move by a factor of two between runs,
# and the fastest start is the steadier guide.
#
# --quick is a smoke check of the whole run in about two minutes: 3 starts, 5 s of idling,
# 200 hot key commands, a tenth of the growth run; its figures are rough.
# BENCH_IDLE_SECONDS changes the idle period (30 by default).
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
root=$PWD
tools=$root/build/bench-tools
loader=/usr/lib/wine/wine64
idle_seconds=${BENCH_IDLE_SECONDS:-30}
settle_ms=2000
hotkey_commands=1000
front_presses=1000
growth_counts=(10000 1000 500) # volume commands, Applies, menu openings

# Targets.
size_limit=$((288 * 1024))
ratio_limit=1.15   # against the same-work program
hotkey_p99_limit_ms=5

say() { printf 'bench: %s\n' "$*" >&2; }

# --- build (outside Wine) ---------------------------------------------------------------

build_all() {
  local log=$tools/build.log arch triple
  mkdir -p "$tools" || return 1
  : >"$log"
  say "installing what is missing (scripts/install-deps.sh)..."
  scripts/install-deps.sh >>"$log" 2>&1 || {
    cat "$log" >&2
    say "installing the packages failed (it needs root)"
    return 1
  }
  for arch in x64:x86_64 i686:i686; do
    say "building sonaro.exe in build/bench-${arch%%:*}..."
    {
      cmake -S . -B "build/bench-${arch%%:*}" -Wno-dev -DSONARO_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-${arch#*:}-mingw.cmake" &&
        cmake --build "build/bench-${arch%%:*}" --target sonaro -j"$(nproc)"
    } >>"$log" 2>&1 || {
      cat "$log" >&2
      say "the build of sonaro.exe (${arch#*:}) failed"
      return 1
    }
  done
  say "building the in-process driver in build/bench-x64..."
  cmake --build build/bench-x64 --target bench_in_process -j"$(nproc)" >>"$log" 2>&1 || {
    cat "$log" >&2
    say "the build of bench_in_process.exe failed"
    return 1
  }
  say "building the two yardsticks and the measuring driver in build/bench-tools..."
  for triple in i686 x86_64; do
    mkdir -p "$tools/$triple" || return 1
    {
      "$triple-w64-mingw32-gcc-posix" -Os -s -static -mwindows -municode -Wall -Wextra -Werror \
        -o "$tools/$triple/minimal_tray.exe" tools/bench/minimal_tray.c -lshell32 &&
        "$triple-w64-mingw32-windres" tools/bench/same_work_tray.rc -O coff -o "$tools/$triple/same_work_tray.res" &&
        "$triple-w64-mingw32-gcc-posix" -Os -s -static -mwindows -municode -Wall -Wextra -Werror \
          -o "$tools/$triple/same_work_tray.exe" tools/bench/same_work_tray.c "$tools/$triple/same_work_tray.res" \
          -lshell32 -lcomctl32 -lole32 -lwinmm
    } >>"$log" 2>&1 || {
      cat "$log" >&2
      say "the build of the yardsticks ($triple) failed"
      return 1
    }
  done
  {
    x86_64-w64-mingw32-gcc-posix -O2 -municode -Wall -Wextra -Werror \
      -o "$tools/measure.exe" tools/bench/measure.c -lpsapi -lntdll &&
      x86_64-w64-mingw32-gcc-posix -O2 -shared -Wall -Wextra -Werror \
        -o "$tools/user_objects.dll" tools/bench/user_objects.c
  } >>"$log" 2>&1 || {
    cat "$log" >&2
    say "the build of measure.exe or user_objects.dll failed"
    return 1
  }
}

# --- measuring (inside the Wine environment) --------------------------------------------

winpath() { # Unix path -> the same file through Wine's Z: drive
  local p=${1//\//\\}
  printf 'Z:%s' "$p"
}

# Pid of the Wine process running the executable started as Unix path EXE.
pid_of() {
  local f pid
  for f in /proc/[0-9]*/cmdline; do
    pid=${f#/proc/}
    pid=${pid%/cmdline}
    [[ $(tr -d '\0' 2>/dev/null <"$f") == "$1" ]] && echo "$pid" && return 0
  done
  return 1
}

cpu_ticks() { # utime + stime of the whole process
  local stat fields
  read -r stat <"/proc/$1/stat" 2>/dev/null || return 1
  read -ra fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

status_kib() { # FIELD PID: a "kB" line of /proc/PID/status
  awk -v f="$1:" '$1 == f { print $2 }' "/proc/$2/status" 2>/dev/null
}

# Resident KiB per mapped file ([anon] for anonymous memory, heap and stacks included), from
# a smaps file.
resident_by_mapping() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6; if (name == "" || name ~ /^\[(heap|stack)/) name = "[anon]" }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) if (rss[n] > 0) print n, rss[n] }' "$1" 2>/dev/null | sort
}

# Where resident memory changed between two smaps files: KiB per kind of mapping.
resident_change_by_kind() {
  local file
  for file in "$1" "$2"; do
    awk '/^[0-9a-f]+-[0-9a-f]+ / {
           kind = "Windows side: anonymous memory (heaps, stacks, window surfaces)"
           if ($6 == "[heap]") kind = "Linux side: malloc heap of Wine'"'"'s Unix libraries (X11, fonts, sound)"
           else if ($6 ~ /\.so[.0-9]*$/) kind = "Linux side: libraries"
           else if ($6 ~ /\.(dll|drv|exe|sys)$/) kind = "Windows side: executable images"
           else if ($6 != "") kind = "other mappings"
         }
         /^Rss:/ { rss[kind] += $2 }
         END { for (k in rss) print k "\t" rss[k] }' "$file" | sort
  done | awk -F'\t' '{ if ($1 in first) change[$1] = $2 - first[$1]; else { first[$1] = $2; change[$1] = -$2 } }
                     END { for (k in change) if (change[k] != 0) printf "%+8d  %s\n", change[k], k }' | sort -rn
}

ratio() { # A B -> A/B with two decimals, or - when B is 0 or either is missing
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'
}

within() { # RATIO LIMIT -> yes/no/-
  awk -v r="$1" -v l="$2" 'BEGIN { if (r == "-") print "-"; else print (r + 0 <= l + 0 ? "yes" : "no") }'
}

kib() { awk -v b="$1" 'BEGIN { if (b == "") print "n/a"; else printf "%.1f KiB", b / 1024 }'; }
mib() { awk -v k="$1" 'BEGIN { if (k == "") print "n/a"; else printf "%.1f MiB", k / 1024 }'; }
ms() { awk -v u="$1" 'BEGIN { if (u == "") print "n/a"; else printf "%.1f ms", u / 1000 }'; }
ms2() { awk -v u="$1" 'BEGIN { if (u == "") print "n/a"; else printf "%.2f", u / 1000 }'; } # for the summary
difference() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || a < 0 || b < 0) print "n/a"; else print b - a }'; }
met() { # VALUE OP LIMIT -> yes/no/-
  awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
    if (v == "" || v == "-" || v == "n/a") { print "-"; exit }
    ok = op == "<=" ? v + 0 <= l + 0 : v + 0 < l + 0
    print ok ? "yes" : "no" }'
}

measure_under_wine() {
  local runs=$1 work=$SONARO_TEST_TMP/bench
  local sonaro64=$root/build/bench-x64/sonaro.exe sonaro32=$root/build/bench-i686/sonaro.exe
  local same64=$tools/x86_64/same_work_tray.exe same32=$tools/i686/same_work_tray.exe
  local minimal64=$tools/x86_64/minimal_tray.exe minimal32=$tools/i686/minimal_tray.exe
  local inside_exe=$root/build/bench-x64/bench_in_process.exe
  local measure=$work/measure.exe
  # Index 0 is Sonaro, 1 the same-work yardstick, 2 the minimal one.
  local names=(sonaro.exe same_work_tray.exe minimal_tray.exe) sources=("$sonaro64" "$same64" "$minimal64")
  local -a startup_samples=("" "" "") startup_median=("" "" "") startup_min=("" "" "")
  local -a rss=("" "" "") wset=("" "" "") ticks=("" "" "") threads=("" "" "") before=("" "" "")
  local -a pids=() exes=() warnings=()
  local line kind k rest after

  mkdir -p "$work/startup" || return 1
  cp "$tools/measure.exe" "$tools/user_objects.dll" "$work/" || return 1
  # From the scratch folder: nothing there shadows a Wine tool. The C runtime ends the
  # drivers' lines with CR LF: the CRs go.
  run_wine() { env -C "$work" "$loader" "$@" | tr -d '\r'; }

  # --- start-up, the three programs in turns ---
  say "timing $runs starts of each program (plus one warm-up each)..."
  while read -r kind k rest; do
    case $kind in
    sample) startup_samples[k]+="$(ms "${rest#* }") " ;;
    startup)
      startup_median[k]=${rest%% *}
      rest=${rest#* }
      startup_min[k]=${rest%% *}
      ;;
    esac
  done < <(run_wine "$measure" startup "$runs" "$(winpath "$work/startup")" \
    "$(winpath "$sonaro64")" "$(winpath "$same64")" "$(winpath "$minimal64")" 2> >(tee -a "$work/measure.err" >&2))
  for k in 0 1 2; do
    [[ -n ${startup_median[k]} ]] || warnings+=("the start-up of ${names[k]} could not be timed")
  done

  # --- memory and idle CPU: the three at once, each a copy in a folder of its own ---
  say "running the three side by side: memory after start-up, then ${idle_seconds} s of idling..."
  for k in 0 1 2; do
    mkdir -p "$work/idle-$k" || return 1
    cp "${sources[k]}" "$work/idle-$k/${names[k]}" || return 1
    exes[k]=$work/idle-$k/${names[k]}
    (exec env -C "$work/idle-$k" "$loader" "${exes[k]}") >"$work/idle-$k.log" 2>&1 </dev/null &
  done
  while read -r kind k rest; do
    [[ $kind == memory ]] && wset[k]=${rest%% *}
  done < <(run_wine "$measure" settle "$settle_ms" "$(winpath "${exes[0]}")" "$(winpath "${exes[1]}")" \
    "$(winpath "${exes[2]}")" 2> >(tee -a "$work/measure.err" >&2))
  for k in 0 1 2; do
    pids[k]=$(pid_of "${exes[k]}") || {
      warnings+=("${names[k]} is not running after start-up")
      continue
    }
    rss[k]=$(status_kib VmRSS "${pids[k]}")
    threads[k]=$(awk '$1 == "Threads:" { print $2 }' "/proc/${pids[k]}/status")
    resident_by_mapping "/proc/${pids[k]}/smaps" >"$work/mappings-$k"
  done
  # Sonaro idles with its on-screen display on (the default) and after it has been shown.
  local osd_shown= osd_gone=
  if [[ -n ${pids[0]:-} ]]; then
    read -r _ osd_shown osd_gone < <(run_wine "$measure" osd "$(winpath "${exes[0]}")" 2>>"$work/measure.err" | tr -d '\r')
    [[ ${osd_shown:-0} == 1 && ${osd_gone:-0} == 1 ]] ||
      warnings+=("the on-screen display did not show and fade out before the idle period")
  fi
  for k in 0 1 2; do [[ -n ${pids[k]:-} ]] && before[k]=$(cpu_ticks "${pids[k]}"); done
  sleep "$idle_seconds"
  for k in 0 1 2; do
    [[ -n ${pids[k]:-} ]] || continue
    after=$(cpu_ticks "${pids[k]}") && [[ -n ${before[k]:-} ]] && ticks[k]=$((after - before[k]))
    [[ -n ${ticks[k]} ]] || warnings+=("${names[k]} ended while idling")
  done
  run_wine "$measure" close "$(winpath "${exes[0]}")" "$(winpath "${exes[1]}")" "$(winpath "${exes[2]}")" \
    >/dev/null 2>>"$work/measure.err"
  wait

  # --- inside the program (alone: one copy of Sonaro at a time) ---
  local hotkey=() hotkey_check=() hotkey_phases=() tray_alone=() phase_names=()
  local -A phase_samples=()
  mkdir -p "$work/inside" && cp "$inside_exe" "$work/inside/" || return 1
  run_inside() { env -C "$work/inside" "$loader" "$work/inside/bench_in_process.exe" "$@" | tr -d '\r'; }
  say "timing $runs start-ups inside the program, phase by phase..."
  for ((k = 0; k < runs; ++k)); do
    while read -r kind line rest; do
      [[ $kind == startup-phase ]] || continue
      [[ -v phase_samples[$line] ]] || phase_names+=("$line")
      phase_samples[$line]+="$rest "
    done < <(run_inside startup 2> >(tee -a "$work/measure.err" >&2))
  done
  say "timing $hotkey_commands hot key commands inside the program..."
  while read -r kind rest; do
    case $kind in
    hotkey) read -ra hotkey <<<"$rest" ;;
    hotkey-check) read -ra hotkey_check <<<"$rest" ;;
    hotkey-phase) hotkey_phases+=("$rest") ;;
    tray-call-alone) tray_alone+=("$rest") ;;
    esac
  done < <(run_inside hotkey "$hotkey_commands" 100 2> >(tee -a "$work/measure.err" >&2))
  ((${#hotkey[@]} == 5)) || warnings+=("the hot key latency could not be measured")
  local front_key=()
  say "timing $front_presses presses of a program-in-front key with 300 processes inside the program..."
  while read -r kind rest; do
    case $kind in
    front-key) front_key+=("$rest") ;;
    front-key-failed) warnings+=("a program-in-front key did not find its program's sessions") ;;
    esac
  done < <(run_inside front "$front_presses" 2> >(tee -a "$work/measure.err" >&2) || echo front-key-failed)
  ((${#front_key[@]} == 2)) || warnings+=("the program-in-front key's cost could not be measured")
  [[ ${hotkey_check[0]:-} == "$hotkey_commands" ]] ||
    warnings+=("not every timed hot key command moved the volume (check: ${hotkey_check[*]:-none})")

  # --- growth of a running Sonaro under use ---
  local gexe=$work/growth/sonaro.exe gpid samples=() methods=() users=() warmups=() complete=0
  local -A traces=()
  say "driving a running Sonaro: ${growth_counts[0]} volume commands, ${growth_counts[1]} Applies, ${growth_counts[2]} menu openings..."
  mkdir -p "$work/growth" "$work/growth-maps" && cp "$sonaro64" "$gexe" || return 1
  (exec env -C "$work/growth" "$loader" "$gexe") >"$work/growth.log" 2>&1 </dev/null &
  run_wine "$measure" settle 500 "$(winpath "$gexe")" >/dev/null 2>>"$work/measure.err"
  if gpid=$(pid_of "$gexe"); then
    while read -r kind rest; do
      case $kind in
      growth-sample) samples+=("$rest") ;;
      growth-method) methods+=("$rest") ;;
      growth-user) users+=("$rest") ;;
      growth-warmup) warmups+=("$rest") ;;
      growth-complete) complete=$rest ;;
      growth-trace)
        read -r kind k rest <<<"$rest"
        traces[$kind]+="$rest "
        ;;
      esac
    done < <(run_wine "$measure" growth "$gpid" "${growth_counts[@]}" "$(winpath "$work/user_objects.dll")" \
      "$(winpath "$work/growth-maps")" "$(winpath "$gexe")" 2> >(tee -a "$work/measure.err" >&2))
    [[ $complete == 1 ]] || warnings+=("the growth run stopped short: its figures do not count")
  else
    warnings+=("the copy of sonaro.exe for the growth run is not running")
  fi
  run_wine "$measure" close "$(winpath "$gexe")" >/dev/null 2>>"$work/measure.err"
  wait
  local first=() last=() growth=("" "" "" "")
  if [[ $complete == 1 ]] && ((${#samples[@]} == 4)); then
    read -ra first <<<"${samples[0]}"
    read -ra last <<<"${samples[-1]}"
    for k in 0 1 2 3; do growth[k]=$(difference "${first[k + 1]}" "${last[k + 1]}"); done
  fi

  # --- report ---
  local s64 s32 w64 w32 m64 m32 r
  s64=$(stat -c %s "$sonaro64") s32=$(stat -c %s "$sonaro32")
  w64=$(stat -c %s "$same64") w32=$(stat -c %s "$same32")
  m64=$(stat -c %s "$minimal64") m32=$(stat -c %s "$minimal32")
  local startup_ratio_same startup_ratio_bare rss_ratio_same rss_ratio_bare
  startup_ratio_same=$(ratio "${startup_median[0]}" "${startup_median[1]}")
  startup_ratio_bare=$(ratio "${startup_median[0]}" "${startup_median[2]}")
  rss_ratio_same=$(ratio "${rss[0]}" "${rss[1]}")
  rss_ratio_bare=$(ratio "${rss[0]}" "${rss[2]}")
  local p50=${hotkey[1]:-} p99=${hotkey[2]:-} idle_met
  idle_met=$(met "${ticks[0]}" "<=" 0)
  local fmt='%-46s %12s %12s %12s %6s %6s  %-22s %s\n'
  echo
  echo "Sonaro benchmark under $("$loader" --version 2>/dev/null), $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  if awk -v n="$(nproc)" '{ exit !($1 > n / 2) }' /proc/loadavg; then
    echo "(other work keeps the machine busy: times wander; the fastest start is a steadier guide)"
  fi
  echo "(sonaro = build/bench-*/sonaro.exe; same work = tools/bench/same_work_tray.c; minimal = tools/bench/minimal_tray.c;"
  echo " the yardsticks built with the same compiler, -Os -s -static -mwindows)"
  echo
  # shellcheck disable=SC2059
  {
    printf "$fmt" figure sonaro "same work" minimal "ratio" "ratio" target met
    printf "$fmt" "" "" "" "" "same" "bare" "" ""
    printf "$fmt" "executable size, i686" "$(kib "$s32")" "$(kib "$w32")" "$(kib "$m32")" "$(ratio "$s32" "$w32")" \
      "$(ratio "$s32" "$m32")" "sonaro <= 288 KiB" "$( ((s32 <= size_limit)) && echo yes || echo no)"
    printf "$fmt" "executable size, x86_64" "$(kib "$s64")" "$(kib "$w64")" "$(kib "$m64")" "$(ratio "$s64" "$w64")" \
      "$(ratio "$s64" "$m64")" "-" "-"
    printf "$fmt" "start-up to message loop (median of $runs)" "$(ms "${startup_median[0]}")" \
      "$(ms "${startup_median[1]}")" "$(ms "${startup_median[2]}")" "$startup_ratio_same" "$startup_ratio_bare" \
      "<= $ratio_limit x same work" "$(within "$startup_ratio_same" "$ratio_limit")"
    printf "$fmt" "resident memory (VmRSS of the Wine process)" "$(mib "${rss[0]}")" "$(mib "${rss[1]}")" \
      "$(mib "${rss[2]}")" "$rss_ratio_same" "$rss_ratio_bare" "<= $ratio_limit x same work" \
      "$(within "$rss_ratio_same" "$ratio_limit")"
    printf "$fmt" "CPU time idling ${idle_seconds} s (ticks of 1/$(getconf CLK_TCK) s)" "${ticks[0]:-n/a}" \
      "${ticks[1]:-n/a}" "${ticks[2]:-n/a}" "-" "-" "sonaro 0 ticks" "$idle_met"
    printf "$fmt" "hot key to tray refreshed, median" "$(ms "$p50")" "" "" "" "" "-" "-"
    printf "$fmt" "hot key to tray refreshed, 99th percentile" "$(ms "$p99")" "" "" "" "" \
      "< $hotkey_p99_limit_ms ms" "$(met "$(ms2 "$p99")" "<" "$hotkey_p99_limit_ms")"
    local labels=("handles" "GDI objects" "USER objects" "resident memory, KiB")
    for k in 0 1 2 3; do
      printf "$fmt" "growth under use: ${labels[k]}" "${growth[k]:-n/a}" "" "" "" "" "none" \
        "$(met "${growth[k]:-}" "<=" 0)"
    done
  }
  echo
  echo "Details"
  echo "  start-up samples, sonaro:    ${startup_samples[0]:-n/a}"
  echo "  start-up samples, same work: ${startup_samples[1]:-n/a}"
  echo "  start-up samples, minimal:   ${startup_samples[2]:-n/a}"
  echo "  fastest start-up: sonaro $(ms "${startup_min[0]}"), same work $(ms "${startup_min[1]}"), minimal" \
    "$(ms "${startup_min[2]}"); ratios $(ratio "${startup_min[0]}" "${startup_min[1]}") (same work)," \
    "$(ratio "${startup_min[0]}" "${startup_min[2]}") (bare)"
  echo "  working set by GetProcessMemoryInfo: sonaro $(kib "${wset[0]}"), same work $(kib "${wset[1]}")," \
    "minimal $(kib "${wset[2]}")"
  echo "    (Wine fills it from the process's VmRSS, so it agrees with the table up to the moment of reading)"
  echo "  threads: sonaro ${threads[0]:-n/a}, same work ${threads[1]:-n/a}, minimal ${threads[2]:-n/a}"
  if [[ -s $work/mappings-0 && -s $work/mappings-1 ]]; then
    echo "  where sonaro's resident memory differs from the same-work program's (KiB, 64 or more):"
    join -a1 -a2 -e0 -o 0,1.2,2.2 "$work/mappings-0" "$work/mappings-1" | awk '
      { name = $1; sub(/.*\//, "", name)
        if ($1 ~ /\.so[.0-9]*$/) name = "Linux libraries (.so), together"
        extra[name] += $2 - $3 }
      END { for (n in extra) if (extra[n] >= 64 || extra[n] <= -64) printf "%+8d  %s\n", extra[n], n }' |
      sort -rn | sed 's/^/    /'
  fi
  if ((${#phase_names[@]})); then
    echo "  where sonaro's start-up goes, timed inside the program (median of $runs; loading is that of the"
    echo "  in-process driver, a larger executable than sonaro.exe):"
    for kind in "${phase_names[@]}"; do
      # shellcheck disable=SC2086
      printf '    %-20s %9s\n' "$kind" "$(ms "$(printf '%s\n' ${phase_samples[$kind]} | sort -n |
        awk '{ v[NR] = $1 } END { if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')")"
    done
  fi
  if ((${#hotkey[@]} == 5)); then
    echo "  hot key commands timed: ${hotkey[0]}; median $(ms "${hotkey[1]}"), 99th percentile $(ms "${hotkey[2]}")," \
      "slowest $(ms "${hotkey[3]}"), mean $(ms "${hotkey[4]}")"
    echo "    of which (median / 99th percentile per phase):"
    for line in "${hotkey_phases[@]}"; do
      read -r kind k r rest <<<"$line"
      printf '      %-18s %9s / %s\n' "$kind" "$(ms "$r")" "$(ms "$rest")"
    done
    for line in "${tray_alone[@]}"; do
      read -r kind k r rest <<<"$line"
      echo "    the shell's tray call alone, $kind: median $(ms "$r"), 99th percentile $(ms "$rest")"
    done
    echo "    check: ${hotkey_check[0]:-?} of ${hotkey[0]} commands moved the volume; ${hotkey_check[1]:-?} winmm" \
      "writes; ${hotkey_check[2]:-?} failed refreshes; ${hotkey_check[3]:-?} commands timed out"
  fi
  for line in "${front_key[@]}"; do
    read -r kind k r rest <<<"$line"
    echo "  program-in-front key, $kind (${rest#* } processes): median $(ms "$r"), 99th percentile" \
      "$(ms "${rest%% *}") over $k presses"
  done
  if ((${#samples[@]})); then
    local counted_by=""
    for line in "${methods[@]}"; do counted_by+="${counted_by:+, }${line%% *} by ${line#* }"; done
    echo "  growth run (${growth_counts[0]} volume commands, ${growth_counts[1]} Applies," \
      "${growth_counts[2]} menu openings after a warm-up);"
    echo "    counted: ${counted_by:-?}"
    local warmed=""
    for line in "${warmups[@]}"; do warmed+="${warmed:+, }${line#* } ${line%% *}"; done
    echo "    warm-up until resident memory stopped moving: ${warmed:-?}"
    printf '    %-12s %8s %8s %8s %10s\n' "after" handles GDI USER "VmRSS KiB"
    for line in "${samples[@]}"; do
      # shellcheck disable=SC2086
      printf '    %-12s %8s %8s %8s %10s\n' $line
    done
    for kind in volume apply menu; do
      [[ -n ${traces[$kind]:-} ]] && echo "    VmRSS KiB along the counted $kind run, after each fifth: ${traces[$kind]}"
    done
    ((${#users[@]})) && echo "    USER objects (windows menus icons accelerators): ${users[0]#* } after the warm-up," \
      "${users[-1]#* } at the end"
    if [[ -s $work/growth-maps/smaps-warmed-up && -s $work/growth-maps/smaps-menu ]]; then
      echo "    where resident memory changed (KiB):"
      resident_change_by_kind "$work/growth-maps/smaps-warmed-up" "$work/growth-maps/smaps-menu" |
        sed 's/^/      /' | grep . || echo "      nowhere"
    fi
  fi
  for line in "${warnings[@]}"; do
    echo "  warning: $line"
  done

  echo
  echo "Targets"
  echo "  startup_ratio_same_work <= $ratio_limit: $(within "$startup_ratio_same" "$ratio_limit")"
  echo "  rss_ratio_same_work <= $ratio_limit: $(within "$rss_ratio_same" "$ratio_limit")"
  echo "  hotkey_p99_ms < $hotkey_p99_limit_ms: $(met "$(ms2 "$p99")" "<" "$hotkey_p99_limit_ms")"
  for k in 0 1 2 3; do
    echo "  growth_$(echo handles gdi user kib | cut -d' ' -f$((k + 1))) = 0: $(met "${growth[k]:-}" "<=" 0)"
  done
  echo "  idle_ticks = 0: $idle_met"
  echo "  exe_i686_bytes <= $size_limit: $( ((s32 <= size_limit)) && echo yes || echo no)"

  echo
  echo "Summary"
  na() { [[ -n $1 && $1 != - ]] && echo "$1" || echo n/a; }
  echo "startup_ratio_same_work=$(na "$startup_ratio_same")"
  echo "rss_ratio_same_work=$(na "$rss_ratio_same")"
  echo "startup_ratio_bare=$(na "$startup_ratio_bare")"
  echo "rss_ratio_bare=$(na "$rss_ratio_bare")"
  echo "hotkey_p50_ms=$(ms2 "$p50")"
  echo "hotkey_p99_ms=$(ms2 "$p99")"
  echo "growth_handles=$(na "${growth[0]}")"
  echo "growth_gdi=$(na "${growth[1]}")"
  echo "growth_user=$(na "${growth[2]}")"
  echo "growth_kib=$(na "${growth[3]}")"
  for line in "${front_key[@]}"; do
    read -r kind k r rest <<<"$line"
    echo "front_key_${kind}_p50_ms=$(ms2 "$r")"
    echo "front_key_${kind}_p99_ms=$(ms2 "${rest%% *}")"
  done
  echo "idle_ticks=$(na "${ticks[0]}")"
  echo "exe_i686_bytes=$s32"
  return 0
}

if [[ ${1:-} == --under-wine ]]; then
  [[ ${3:-} == quick ]] && hotkey_commands=200 front_presses=200 growth_counts=(1000 100 50)
  measure_under_wine "${2:-10}"
  exit
fi
mode=full
if [[ ${1:-} == --quick ]]; then
  mode=quick
  shift
  runs=${1:-3}
  export BENCH_IDLE_SECONDS=${BENCH_IDLE_SECONDS:-5}
else
  runs=${1:-10}
fi
[[ $runs =~ ^[1-9][0-9]*$ ]] || {
  echo "usage: ${0##*/} [--quick] [RUNS]" >&2
  exit 2
}
build_all || exit 1
say "setting up Wine (scripts/wine-env.sh)..."
scripts/wine-env.sh bash "$0" --under-wine "$runs" "$mode"
