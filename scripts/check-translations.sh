#!/usr/bin/env bash
# Fails when the English translation lags behind the code: an entry of
# translations/quindra_en.ts without its English, or a text in src/ that the file does not hold
# yet. Works on a temporary copy; renew the file itself with
#   /usr/lib/qt6/bin/lupdate -I src src -ts translations/quindra_en.ts -locations none
# and translate what it adds.
set -euo pipefail
cd "$(dirname "$0")/.."
# Qt 6's own lupdate: the one on the PATH may be Qt 5's chooser.
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate="$(command -v lupdate6 || true)"
[ -n "$lupdate" ] || { echo "Qt 6 lupdate not found (Debian package qt6-l10n-tools)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp translations/quindra_en.ts "$work/quindra_en.ts"
"$lupdate" -silent -I src src -ts "$work/quindra_en.ts" -locations none \
  -source-language de -target-language en

python3 - translations/quindra_en.ts "$work/quindra_en.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET

def messages(path):
    result = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "unfinished"
            result[(name, message.findtext("source"))] = kind
    return result

kept, renewed = messages(sys.argv[1]), messages(sys.argv[2])
missing = [key for key, kind in renewed.items() if kind == "unfinished" and key not in kept]
untranslated = [key for key, kind in renewed.items() if kind == "unfinished" and key in kept]
stale = [key for key, kind in renewed.items() if kind in ("vanished", "obsolete")]
for title, keys in (("Texts in the code but missing from translations/quindra_en.ts", missing),
                    ("Entries without an English translation", untranslated)):
    if keys:
        print(f"{title} ({len(keys)}):")
        for context, source in sorted(keys):
            print(f"  [{context}] {source!r}")
if stale:
    print(f"Note: {len(stale)} entries are no longer used in the code.")
if missing or untranslated:
    sys.exit(1)
print(f"Translations complete: {len(renewed) - len(stale)} texts.")
PY
