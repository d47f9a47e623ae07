#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian 12 root (debootstrap --variant=minbase)
# with apt, as a user would, and checks that both programs run there.
#
#   tools/test_deb_install.sh [PACKAGE.deb]     (without one, tools/package.sh makes it)
#
# Needs root (debootstrap, chroot, mount) and Debian's package sources; it downloads a base system
# and the Qt runtime, so it takes minutes and is not part of ./test.sh. The mirror is the one this
# machine's apt uses (QUILLMARK_MIRROR overrides it). The root is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "test_deb_install.sh: run it as root (debootstrap, chroot and mount need root)" >&2
    exit 1
fi

step() { printf '[%4ds] %s\n' "$SECONDS" "$*"; }

tools/setup.sh debootstrap
if (($#)); then
    deb=$(realpath "$1")
else
    step "making the package"
    deb=$(realpath "$(tools/package.sh | tail -n 1)")
fi
step "package: $deb"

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

step "apt install ./$(basename "$deb")"
in_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" >"$root/tmp/apt.log" 2>&1 ||
    { tail -n 30 "$root/tmp/apt.log" >&2; exit 1; }
grep -E '^(Need to get|After this operation)' "$root/tmp/apt.log" || true

step "checks"
failed=0
check() { # NAME COMMAND...: runs the command in the root, reports its outcome
    local name=$1
    shift
    if out=$(in_root "$@" 2>&1); then
        printf '  ok    %-40s %s\n' "$name" "$(tail -n 1 <<<"$out")"
    else
        printf '  FAIL  %-40s %s\n' "$name" "$(head -n 3 <<<"$out")"
        failed=1
    fi
}
check "quillmark-cli --version" quillmark-cli --version
check "quillmark --version" quillmark --version
check "quillmark-cli book" sh -c "printf 'Kratky text knihy.' | quillmark-cli book --output-encoding utf-8 | head -n 1"
# The drawing module is found where the package put it.
check "quillmark-cli preview --png" sh -c "cd /tmp && printf 'Kratky text knihy.' | quillmark-cli book --new k.scp \
    && quillmark-cli preview k.scp Kniha_001_kestrin --png k.png > /dev/null && test -s k.png && echo drawn"
# The window starts and keeps running (offscreen: no display here) until the timeout ends it.
check "quillmark window starts" sh -c 'cd /tmp && QT_QPA_PLATFORM=offscreen timeout 5 quillmark; [ $? -eq 124 ] && echo "still running after 5 s"'
for f in /usr/share/applications/org.quillmark.Quillmark.desktop /usr/share/metainfo/org.quillmark.Quillmark.metainfo.xml \
         /usr/share/icons/hicolor/256x256/apps/quillmark.png /usr/share/man/man1/quillmark-cli.1; do
    check "$f" test -f "$f"
done
step "done"
exit "$failed"
