"""Fills an empty class sheet as a spreadsheet program does when a user types
into it: each row of a CSV of readings typed into the template's first sheet
below its headings, where a cell of a text column (format "@") keeps the
text, and a number typed into a number column is stored as a number in that
column's format (15.3900 typed into a 0.0000 column is 15.39 shown as
15.3900). Writes the filled workbook to a new file.

    fill_template.py TEMPLATE.xlsx READINGS.csv FILLED.xlsx
"""

import csv
import re
import sys

import openpyxl

PLAIN_NUMBER = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")


def main(template, readings, filled):
    book = openpyxl.load_workbook(template)
    sheet = book.worksheets[0]
    formats = {}
    for key, dimension in sheet.column_dimensions.items():
        for index in range(dimension.min, dimension.max + 1):
            formats[index] = dimension.number_format
    with open(readings, newline="", encoding="utf-8-sig") as source:
        rows = list(csv.reader(source))
    for row_number, row in enumerate(rows[1:], start=2):
        for column, text in enumerate(row, start=1):
            if text == "":
                continue
            cell = sheet.cell(row=row_number, column=column)
            number_format = formats.get(column, "General")
            if number_format != "@" and PLAIN_NUMBER.match(text):
                cell.value = float(text)
            else:
                cell.value = text
            cell.number_format = number_format
    book.save(filled)


if __name__ == "__main__":
    main(*sys.argv[1:4])
