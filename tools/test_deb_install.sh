#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian 12 root (debootstrap --variant=minbase)
# with apt, as a user would, and checks it there: lintian, both programs, the manual page, the
# validators, the window under Xvfb started from / and from a read-only folder with its records in
# the user's folder, and a purge that leaves the root's packages as they were.
#
#   tools/test_deb_install.sh [PACKAGE.deb]     (without one, tools/package.sh makes it)
#
# Run it as yourself: the package is built as you (never as root inside your clone), then the script
# runs itself again through sudo for what needs root (debootstrap, chroot, mount). Started as root,
# it builds as the owner of the clone. It downloads a base system and the Qt runtime, so it takes
# minutes and is not part of ./test.sh. The mirror is the one this machine's apt uses
# (QUILLMARK_MIRROR overrides it). The root is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '[%4ds] %s\n' "$SECONDS" "$*"; }

if (($# == 0)); then
    step "making the package"
    if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u .)" -ne 0 ]; then
        owner=$(stat -c %U .)
        tools/setup.sh dpkg-dev file # as root here, so that the build needs no sudo
        deb=$(runuser -u "$owner" -- env HOME="$(getent passwd "$owner" | cut -d: -f6)" tools/package.sh | tail -n 1)
    else
        deb=$(tools/package.sh | tail -n 1)
    fi
    set -- "$(realpath "$deb")"
fi
if [ "$(id -u)" -ne 0 ]; then
    exec sudo env QUILLMARK_MIRROR="${QUILLMARK_MIRROR:-}" "$(realpath "$0")" "$(realpath "$1")"
fi
deb=$(realpath "$1")
step "package: $deb ($(($(stat -c %s "$deb") / 1024)) KB)"

tools/setup.sh debootstrap lintian

step "lintian"
# Every tag of error or warning level fails; info and pedantic ones are shown only.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
[ -z "$lintian_out" ] || sed 's/^/  /' <<<"$lintian_out"
failed=0
if grep -qE '^[EW]: ' <<<"$lintian_out"; then
    echo "  FAIL  lintian reports errors or warnings"
    failed=1
else
    echo "  ok    lintian: no error, no warning"
fi

# The Debian mirror of this machine's apt sources (one-line or deb822 form), security ones aside.
mirror=${QUILLMARK_MIRROR:-$(
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' ||
        true
)}
if [ -z "$mirror" ]; then
    mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '/^URIs:/ { uri = $2 } /^Suites:/ && $0 !~ /security/ && uri != "" { print uri; exit }' || true)
fi

root=$(mktemp -d /var/tmp/quillmark-root.XXXXXX)
chmod 755 "$root" # the root of a system: apt's own user must get in
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

step "debootstrap --variant=minbase bookworm into $root from ${mirror:-the default mirror}"
debootstrap --variant=minbase bookworm "$root" ${mirror:+"$mirror"} >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
# A user of the root, without a session: no XDG_RUNTIME_DIR, as over ssh or su.
as_user() {
    local user=$1
    shift
    chroot "$root" env -i PATH=/usr/bin:/bin HOME="/home/$user" USER="$user" LANG=C.UTF-8 \
        setpriv --reuid="$user" --regid="$user" --init-groups "$@"
}
apt_in_root() { # ARGS...: apt-get in the root, its output in a log shown on failure
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends "$@" >"$root/tmp/apt.log" 2>&1 ||
        { tail -n 30 "$root/tmp/apt.log" >&2; exit 1; }
}

step "the checks' own tools: man-db, xvfb, xauth, desktop-file-utils, appstream"
in_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt_in_root install man-db xvfb xauth desktop-file-utils appstream
for user in first second; do
    in_root useradd --create-home --shell /bin/sh "$user"
done
in_root dpkg-query -W -f='${Package} ${Version}\n' | sort >"$root/tmp/before.txt"

step "apt install ./$(basename "$deb")"
apt_in_root install "/tmp/$(basename "$deb")"
grep -E '^(Need to get|After this operation)' "$root/tmp/apt.log" | sed 's/^/  /' || true

step "checks"
check() { # NAME COMMAND...: runs the command in the root, reports its outcome
    local name=$1
    shift
    if out=$("$@" 2>&1); then
        printf '  ok    %-44s %s\n' "$name" "$(tail -n 1 <<<"$out")"
    else
        printf '  FAIL  %-44s %s\n' "$name" "$(head -n 3 <<<"$out")"
        failed=1
    fi
}
app_id=org.quillmark.quillmark
check "quillmark-cli --version" in_root quillmark-cli --version
check "quillmark --version" in_root quillmark --version
check "quillmark-cli book" in_root sh -c "printf 'Kratky text knihy.' | quillmark-cli book --output-encoding utf-8 | head -n 1"
# The drawing module is found where the package put it, and no warning about the runtime folder.
check "quillmark-cli preview --png, quietly" as_user first sh -c "cd && printf 'Kratky text knihy.' \
    | quillmark-cli book --new k.scp && quillmark-cli preview k.scp Kniha_001_kestrin --png k.png 2>err.txt >/dev/null \
    && test -s k.png && ! test -s err.txt && echo drawn || { cat err.txt; exit 1; }"
for page in quillmark-cli quillmark; do
    check "man $page" in_root sh -c "MANWIDTH=200 man -P cat $page 2>&1 | grep -m 1 'in a window\|for the game'"
done
check "man -L cs quillmark-cli" in_root sh -c "MANWIDTH=200 man -L cs -P cat quillmark-cli 2>&1 | grep -m 1 'pro hru'"
check "desktop-file-validate: no hint" in_root sh -c "out=\$(desktop-file-validate /usr/share/applications/$app_id.desktop); \
    test -z \"\$out\" && echo clean || { echo \"\$out\"; exit 1; }"
check "appstreamcli validate --pedantic" in_root sh -c "out=\$(appstreamcli validate --pedantic --no-net \
    /usr/share/metainfo/$app_id.metainfo.xml 2>&1); echo \"\$out\" | grep -q '^✔ Validation was successful.\$' \
    && echo clean || { echo \"\$out\"; exit 1; }"
check "icon, 256 px" in_root test -f /usr/share/icons/hicolor/256x256/apps/quillmark.png
check "the page" in_root grep -q -m 1 'Content-Security-Policy' /usr/share/quillmark/quillmark.html
check "copyright file" in_root grep -m 1 '^Format: ' /usr/share/doc/quillmark/copyright

# The window under Xvfb keeps running until the timeout ends it (a first start waits on its "no
# settings" box). Nothing may be written where it was started; its records go to the user's folder.
window() { # USER FOLDER: starts the window there for 8 s, prints what it said on stderr
    as_user "$1" sh -c "cd '$2' && xvfb-run -a timeout 8 quillmark 2>/tmp/window-$1.txt; \
        status=\$?; cat /tmp/window-$1.txt; [ \$status -eq 124 ] && echo 'still running after 8 s'"
}
records=.local/share/Quillmark
check "window from /, first start" window first /
check "  nothing written in /" in_root sh -c 'test -z "$(ls / | grep -i ynd)" && echo none'
check "  ~/$records made, private" in_root sh -c "test \$(stat -c %a%U /home/first/$records) = 700first && echo 700"
check "  no runtime folder warning" in_root sh -c '! grep -i xdg_runtime /tmp/window-first.txt && echo quiet'
# An admin's records (a fresh library and settings record: all zero) in a read-only folder: read from
# there, and the user's copy is the one written.
in_root sh -c "mkdir -p /srv/shard && head -c 11900 /dev/zero >/srv/shard/kni1_3.ynd \
    && head -c 920 /dev/zero >/srv/shard/con1_2.ynd && chmod 444 /srv/shard/* && chmod 555 /srv/shard"
ls_before=$(in_root ls -l --time-style=+%s /srv/shard)
check "window from a read-only folder" window second /srv/shard
for record in kni1_3.ynd con1_2.ynd; do
    check "  $record taken into ~/$records" in_root cmp /srv/shard/$record "/home/second/$records/$record"
done
check "  read-only folder unchanged" test "$ls_before" = "$(in_root ls -l --time-style=+%s /srv/shard)"
check "window from / again, records in ~/$records" window second /
check "  nothing written in /" in_root sh -c 'test -z "$(ls / | grep -i ynd)" && echo none'

step "apt remove, then autoremove --purge"
apt_in_root remove quillmark
check "no state left after remove (not rc)" in_root sh -c \
    '! dpkg-query -W -f="\${db:Status-Abbrev}" quillmark 2>/dev/null | grep -q . && echo gone'
apt_in_root autoremove --purge
in_root dpkg-query -W -f='${Package} ${Version}\n' | sort >"$root/tmp/after.txt"
check "packages as before the install" diff "$root/tmp/before.txt" "$root/tmp/after.txt"
check "no /usr/lib/*/quillmark, /usr/share/doc/quillmark" in_root sh -c \
    '! ls -d /usr/lib/*/quillmark /usr/share/doc/quillmark 2>/dev/null && echo clean'
step "done"
exit "$failed"
