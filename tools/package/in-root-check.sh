#!/usr/bin/env bash
# in-root-check.sh install PACKAGE CHECK_PROGRAM | purge: the steps of
# check-deb.sh inside the fresh root, with the files in /tmp. install: apt
# installs the package with the dependencies it declares, then each host
# looks for the plug-in where a new machine's hosts look; purge: dpkg
# removes it, and no file it had installed may be left.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive HOME=/root LC_ALL=C.UTF-8
unset LV2_PATH CLAP_PATH VST3_PATH
cd /tmp
case "$1" in
  install)
    echo "== apt-get install $2 in the fresh root"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "./$2" >apt.log 2>&1 || { cat apt.log; exit 1; }
    dpkg-query -W -f='  Depends: ${Depends}\n' tamblor
    dpkg -L tamblor >installed-files.txt
    echo "== lv2ls"
    lv2ls | tee lv2ls.txt | sed 's/^/  /'
    grep -qx 'https://corvane.example/plugins/tamblor' lv2ls.txt
    grep -qx 'https://corvane.example/plugins/tamblor-stereo' lv2ls.txt
    echo "== $3 (our VST 3 host kit and CLAP host, searching the standard folders)"
    "./$3" | tee found.txt | sed 's/^/  /'
    grep -q '^VST3 /usr/lib/vst3/Tamblor.vst3: Tamblor ' found.txt
    grep -q '^CLAP /usr/lib/clap/Tamblor.clap: Tamblor ' found.txt
    echo "== tamblor-render --help, and a render with the installed bundle"
    tamblor-render --help >help.txt
    grep -q '(default /usr/lib/vst3/Tamblor.vst3)' help.txt
    grep -q '^  Threshold  *-40 to 0 dB' help.txt
    tamblor-render --synth-demo demo.wav >/dev/null
    tamblor-render --float --preset 0 demo.wav rendered.wav | sed 's/^/  /'
    test -s rendered.wav
    test -s /usr/share/man/man1/tamblor-render.1.gz
    ;;
  purge)
    echo "== dpkg --purge tamblor"
    dpkg --purge tamblor >/dev/null
    left=0
    while read -r path; do
      [[ "$path" != /. && (-e "$path" || -L "$path") ]] || continue
      # A folder another package owns too (/usr/lib, /usr/share/doc, ...) stays.
      [[ -d "$path" ]] && dpkg -S "$path" >/dev/null 2>&1 && continue
      echo "  left behind: $path"
      left=1
    done <installed-files.txt
    ((left == 0))
    echo "  none of the $(wc -l <installed-files.txt) installed paths is left"
    ;;
esac
