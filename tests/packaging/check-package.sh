#!/bin/sh
# Usage: check-package.sh <tervane_*.deb>
# Checks the Debian package as a desktop installs it: the files it puts in place, lintian's verdict,
# and, unpacked into a scratch root, that the program starts and its desktop metadata validates.
set -eu
deb=$(readlink -f "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $*"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
check() { description=$1; shift; if "$@" >"$root/out" 2>&1; then pass "$description"; else fail "$description"; cat "$root/out"; fi; }

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/tervane ./usr/lib/tervane/libtervane_platform_ui_web.so \
            ./usr/share/applications/org.tervane.Tervane.desktop \
            ./usr/share/metainfo/org.tervane.Tervane.metainfo.xml \
            ./usr/share/dbus-1/services/org.tervane.Tervane.service \
            ./usr/share/mime/packages/org.tervane.Tervane.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.tervane.Tervane.svg \
            ./usr/share/icons/hicolor/symbolic/apps/org.tervane.Tervane-symbolic.svg \
            ./usr/share/icons/hicolor/48x48/apps/org.tervane.Tervane.png \
            ./usr/share/icons/hicolor/256x256/apps/org.tervane.Tervane.png \
            ./usr/share/icons/hicolor/scalable/mimetypes/org.tervane.Tervane-document.svg \
            ./usr/share/doc/tervane/copyright ./usr/share/doc/tervane/changelog.gz \
            ./usr/share/man/man1/tervane.1.gz; do
    if printf '%s\n' "$contents" | grep -qx "$path"; then pass "the package holds $path"; else fail "the package lacks $path"; fi
done

dpkg-deb --field "$deb" Depends >"$root/depends"
check "its dependencies come from the program's libraries" grep -q 'libqt5widgets5' "$root/depends"
lintian --no-tag-display-limit "$deb" >"$root/lintian" 2>&1 || true
if grep -q '^E:' "$root/lintian"; then fail "lintian reports errors"; cat "$root/lintian"; else pass "lintian reports no error"; fi

dpkg -x "$deb" "$root/fs"
check "the installed program starts" sh -c "'$root/fs/usr/bin/tervane' --version | grep -q '^Tervane [0-9]'"
check "the desktop entry validates" desktop-file-validate "$root/fs/usr/share/applications/org.tervane.Tervane.desktop"
check "the AppStream metadata validates" appstreamcli validate --no-net \
    "$root/fs/usr/share/metainfo/org.tervane.Tervane.metainfo.xml"
check "D-Bus activation starts the installed program" \
    grep -qx 'Exec=/usr/bin/tervane' "$root/fs/usr/share/dbus-1/services/org.tervane.Tervane.service"
icon=$(sed -n 's/^Icon=//p' "$root/fs/usr/share/applications/org.tervane.Tervane.desktop")
check "the desktop entry's icon is installed" test -f "$root/fs/usr/share/icons/hicolor/scalable/apps/$icon.svg"
cp -r "$root/fs/usr/share/mime" "$root/mime"
check "the MIME types it adds build into a MIME database" sh -c \
    "update-mime-database '$root/mime' && grep -q '^text/x-swift' '$root/mime/types'"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
