"""Writes a made-up class sheet of experiment 1 (sodium hydroxide by
neutralisation) as the template's headings name its columns: N students
with plausible readings scattered around one titre, and about one student
in forty with a reading a teacher meets in real sheets (a dropped trailing
zero, an empty volume). The same N and seed give the same file.

    make_class.py N OUT.csv [SEED]
"""

import random
import sys


def main(count, path, seed):
    rng = random.Random(seed)
    lines = ["学号,姓名,碳酸钠初始质量,碳酸钠终了质量,标定体积,测定体积"]
    surnames = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗"
    given = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华"
    for i in range(count):
        sid = "2026%04d" % (i + 1) if count < 10000 else "2026%07d" % (i + 1)
        name = rng.choice(surnames) + rng.choice(given) + rng.choice(given)
        first = rng.uniform(15.5, 18.5)
        taken = rng.uniform(1.30, 1.36)
        last = first - taken
        standardise = 24.85 * taken / 1.3278 * (1 + rng.gauss(0, 0.0015))
        measure = 25.10 * (1 + rng.gauss(0, 0.0025))
        cells = [sid, name, "%.4f" % first, "%.4f" % last, "%.2f" % standardise, "%.2f" % measure]
        fault = rng.random()
        if fault < 0.012:
            cells[3] = cells[3].rstrip("0") if cells[3].endswith("0") else cells[3][:-1]
        elif fault < 0.025:
            cells[5] = ""
        lines.append(",".join(cells))
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 2026)
