#!/usr/bin/env bash
# Makes the class sheets the sheet reader's and the grading command's tests
# read, as a spreadsheet program writes them, and keeps them here (the
# tests need neither LibreOffice nor this script):
#
#   formats.xlsx    formats.fods saved by LibreOffice Calc: number formats,
#                   ids kept as text, empty rows and cells, padded rows
#   resaved.xlsx    class.csv opened in Calc and saved again: the typed
#   resaved.csv     trailing zeros are gone (15.3900 -> 15.39, 20.00 -> 20)
#   class-gb18030.csv, class-utf16le.csv, class-utf16be.csv
#                   class.csv as "CSV" and "Unicode text" on Chinese Windows
#   inline.xlsx     a workbook as other programs write it: inline strings,
#                   formula texts, cells without positions, prefixed names
#   broken.xlsx     a workbook whose sheet breaks off in its third row, with
#                   a shared string that does not exist in its second
#
# Needs LibreOffice Calc (apt-get install libreoffice-calc-nogui), iconv
# and Python 3.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
calc() {
    soffice --headless --norestore "-env:UserInstallation=file://$work/profile" "$@" >/dev/null
}

calc --convert-to xlsx --outdir "$work" formats.fods
cp "$work/formats.xlsx" formats.xlsx

# Comma-separated, quoted by ", UTF-8 (76), first line 1, columns guessed
# as Calc guesses them when a user opens the file.
calc --infilter="CSV:44,34,76,1" --convert-to xlsx --outdir "$work" class.csv
cp "$work/class.xlsx" resaved.xlsx
calc --infilter="CSV:44,34,76,1" --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1" \
    --outdir "$work/csv" class.csv
cp "$work/csv/class.csv" resaved.csv

iconv -f UTF-8 -t GB18030 class.csv >class-gb18030.csv
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE class.csv; } >class-utf16le.csv
{ printf '\xFE\xFF'; iconv -f UTF-8 -t UTF-16BE class.csv; } >class-utf16be.csv

python3 - <<'PY'
import zipfile

main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
package = "http://schemas.openxmlformats.org/package/2006/relationships"
with zipfile.ZipFile("inline.xlsx", "w", zipfile.ZIP_DEFLATED) as book:
    book.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    book.writestr("_rels/.rels", f'<?xml version="1.0"?><Relationships xmlns="{package}"><Relationship Id="rId1" Type="{rel}/officeDocument" Target="/book/main.xml"/></Relationships>')
    book.writestr("book/main.xml", f'<?xml version="1.0"?><x:workbook xmlns:x="{main}" xmlns:r="{rel}"><x:sheets><x:sheet name="第一" sheetId="7" r:id="s2"/><x:sheet name="第二" sheetId="1" r:id="s1"/></x:sheets></x:workbook>')
    book.writestr("book/_rels/main.xml.rels", f'<?xml version="1.0"?><Relationships xmlns="{package}"><Relationship Id="s1" Type="{rel}/worksheet" Target="sheets/other.xml"/><Relationship Id="s2" Type="{rel}/worksheet" Target="sheets/../sheets/first.xml"/></Relationships>')
    book.writestr("book/sheets/other.xml", f'<?xml version="1.0"?><x:worksheet xmlns:x="{main}"><x:sheetData><x:row><x:c t="inlineStr"><x:is><x:t>不是这一张</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>')
    book.writestr("book/sheets/first.xml", f'<?xml version="1.0"?><x:worksheet xmlns:x="{main}"><x:sheetData>'
        '<x:row><x:c t="inlineStr"><x:is><x:t>学号</x:t></x:is></x:c><x:c t="inlineStr"><x:is><x:r><x:t>初始</x:t></x:r><x:r><x:t>质量</x:t></x:r><x:rPh><x:t>chushi</x:t></x:rPh></x:is></x:c></x:row>'
        '<x:row><x:c t="inlineStr"><x:is><x:t>0042</x:t></x:is></x:c><x:c><x:v>16.5432</x:v></x:c><x:c t="str"><x:f>TEXT(B2,"0.00")</x:f><x:v>16.54</x:v></x:c><x:c t="b"><x:v>0</x:v></x:c><x:c t="e"><x:v>#DIV/0!</x:v></x:c></x:row>'
        '<x:row r="5"><x:c r="C5"><x:v>1E-3</x:v></x:c><x:c><x:v>123456789012345680000</x:v></x:c></x:row>'
        '</x:sheetData></x:worksheet>')

with zipfile.ZipFile("broken.xlsx", "w", zipfile.ZIP_DEFLATED) as book:
    book.writestr("xl/workbook.xml", f'<?xml version="1.0"?><workbook xmlns="{main}" xmlns:r="{rel}"><sheets><sheet name="a" r:id="rId1"/></sheets></workbook>')
    book.writestr("xl/_rels/workbook.xml.rels", f'<?xml version="1.0"?><Relationships xmlns="{package}"><Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    book.writestr("xl/sharedStrings.xml", f'<?xml version="1.0"?><sst xmlns="{main}"><si><t>学号</t></si></sst>')
    book.writestr("xl/worksheets/sheet1.xml", f'<?xml version="1.0"?><worksheet xmlns="{main}"><sheetData>'
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1</v></c></row>'
        '<row r="2"><c r="A2"><v>2</v></c><c r="B2" t="s"><v>5</v></c><c r="C2"><v>3</v></c></row>'
        '<row r="3"><c r="A3"><v>3</v></c><c r="B3"><v>4</v')
PY
