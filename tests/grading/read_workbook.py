"""Prints a workbook as JSON, read by openpyxl, an independent reader: for
each sheet its name, frozen cell and cells, each with its value, type,
number format, boldness and fill colour."""

import json
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and not cell.fill.fill_type:
                    continue
                fill = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None
                cells[cell.coordinate] = {
                    "value": cell.value,
                    "type": cell.data_type,
                    "format": cell.number_format,
                    "bold": bool(cell.font.b),
                    "fill": fill,
                }
        columns = {key: dim.width for key, dim in sheet.column_dimensions.items()
                   if dim.width}
        column_formats = {key: dim.number_format
                          for key, dim in sheet.column_dimensions.items()}
        comments = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.comment is not None:
                    comments[cell.coordinate] = cell.comment.text
        sheets.append({
            "name": sheet.title,
            "frozen": sheet.freeze_panes,
            "cells": cells,
            "widths": columns,
            "columnFormats": column_formats,
            "comments": comments,
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
