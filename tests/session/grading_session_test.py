#!/usr/bin/python3
"""The grading window in a real X session, driven from the keyboard and read
back as a screen reader reads it.

Starts Xvfb (on a display it picks itself), the openbox window manager and
`diheng grade --window SHEET` with the accessibility bus of the D-Bus
session it runs in (run it under dbus-run-session), with a configuration and
runtime folder of its own. Reads the table's header names and cells and the
histogram's text alternative through AT-SPI, types a standard value and
sees the relative errors, turns the rubric on and changes the standard value
by keyboard and sees the marks change, saves with Ctrl+S and reads the
workbook back with openpyxl.

Every wait is bounded; a failure names what was missing and exits non-zero.
Usage: grading_session_test.py PROGRAM SHEET [SCREENSHOT_DIR]
With SCREENSHOT_DIR it leaves there the window with the class graded and
marked (grading-window.png).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOTAL_SECONDS = 180
STEP_SECONDS = 30


class SessionFailure(Exception):
    pass


def fail(reason):
    raise SessionFailure(reason)


def wait_for(what, probe, seconds=STEP_SECONDS, interval=0.2):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out after %ds waiting for %s" % (seconds, what))
        time.sleep(interval)


class Session:
    def __init__(self, program, home):
        self.program = program
        self.processes = []
        self.env = dict(os.environ)
        for name, folder in (("XDG_RUNTIME_DIR", "runtime"), ("XDG_CONFIG_HOME", "config")):
            path = os.path.join(home, folder)
            os.makedirs(path, mode=0o700)
            self.env[name] = path

    def start(self, args):
        process = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, pass_fds=getattr(self, "fds", ()))
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)

    def run(self, args):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                timeout=STEP_SECONDS)
        if result.returncode != 0:
            fail("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def start_display(self):
        read_end, write_end = os.pipe()
        self.fds = (write_end,)
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x900x24",
                    "-nolisten", "tcp"])
        self.fds = ()
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + STEP_SECONDS
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                fail("Xvfb did not tell its display number")
            chunk = os.read(read_end, 16)
            if not chunk:
                fail("Xvfb ended before it started")
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.start(["openbox", "--sm-disable"])
        wait_for("the window manager",
                 lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
                     ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                     capture_output=True, text=True, timeout=5).stdout)

    def start_program(self, sheet):
        self.env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                         "QT_ACCESSIBILITY": "1", "NO_AT_BRIDGE": "0"})
        self.start([self.program, "grade", "--window", sheet])
        self.window = wait_for("the grading window", lambda: self.find_window("滴衡批改"))
        self.run(["xdotool", "windowsize", "--sync", self.window, "1360", "820"])
        self.run(["xdotool", "windowactivate", "--sync", self.window])

    def find_window(self, title):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                                env=self.env, capture_output=True, text=True, timeout=5)
        ids = result.stdout.split()
        return ids[0] if ids else None

    def keys(self, *names):
        self.run(["xdotool", "key", "--delay", "80"] + list(names))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "80", text])

    def screenshot(self, folder, name):
        if folder:
            self.run(["import", "-window", self.window, os.path.join(folder, name + ".png")])


class Reader:
    def __init__(self, name):
        import pyatspi
        self.pyatspi = pyatspi
        self.name = name
        self.app = wait_for("the program on the accessibility bus", self.find_app)

    def find_app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == self.name:
                return app
        return None

    def walk(self, node=None, depth=0):
        node = node or self.app
        yield node
        if depth > 14 or node.getRole() == self.pyatspi.ROLE_TABLE:
            return
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child, depth + 1)

    def named(self, name):
        for node in self.walk():
            try:
                if node.name == name:
                    return node
            except Exception:
                continue
        return None

    def table(self, name):
        """A table's header names and its rows of cell texts."""
        node = self.named(name)
        if node is None:
            return None
        table = node.queryTable()
        headers = []
        for column in range(table.nColumns):
            header = table.getColumnHeader(column)
            headers.append(header.name if header is not None else "")
        rows = []
        for row in range(table.nRows):
            rows.append([table.getAccessibleAt(row, column).name
                         for column in range(table.nColumns)])
        return headers, rows

    def column(self, name, heading):
        found = self.table(name)
        if not found:
            return None
        headers, rows = found
        if heading not in headers:
            return None
        index = headers.index(heading)
        return [row[index] for row in rows]


def expect(what, actual, wanted):
    if actual != wanted:
        fail("%s: expected %r, found %r" % (what, wanted, actual))


def grade(session, reader, shots, folder):
    headers, rows = wait_for("the graded table",
                             lambda: (lambda t: t if t and t[1] else None)(
                                 reader.table("全班成绩表")))
    expect("the first headings", headers[:3], ["学号", "姓名", "碳酸钠初始质量"])
    if "碳酸钠的浓度(mol/L)" not in headers or "错误" not in headers:
        fail("result headings missing: %r" % headers)
    expect("the first student's id", rows[0][0], "20260001")
    concentration = rows[0][headers.index("碳酸钠的浓度(mol/L)")]
    if not concentration.startswith("0.0"):
        fail("the first student's concentration: %r" % concentration)
    expect("relative errors without a standard value",
           set(row[headers.index("相对误差(‰)")] for row in rows), {""})

    # 标准值 1 by its mnemonic, typed key by key.
    session.keys("alt+1")
    session.type("0.1010")
    errors = wait_for("the relative errors",
                      lambda: (lambda c: c if c and c[0] else None)(
                          reader.column("全班成绩表", "相对误差(‰)")))
    bins = wait_for("the histogram's text alternative",
                    lambda: (lambda t: t if t and t[1] else None)(reader.table("直方图数据")))
    expect("the histogram table's headings", bins[0], ["相对误差区间(‰)", "人数", "学生"])
    counted = sum(int(row[1]) for row in bins[1])
    graded = sum(1 for error in errors if error)
    expect("students in the histogram", counted, graded)

    # The rubric on by its mnemonic; then the standard value changed by
    # keyboard changes the marks.
    session.keys("alt+r")
    marks = wait_for("the marks", lambda: (lambda c: c if c and any(c) else None)(
        reader.column("全班成绩表", "成绩")))
    session.screenshot(shots, "grading-window")
    session.keys("alt+1", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    session.type("1100")
    changed = wait_for("marks by the new standard value",
                       lambda: (lambda c: c if c and c != marks else None)(
                           reader.column("全班成绩表", "成绩")))

    # Ctrl+S asks where, suggesting the sheet's name with -成绩.xlsx.
    session.keys("ctrl+s")
    wait_for("the save dialog", lambda: session.find_window("保存成绩"))
    session.keys("Return")
    saved = os.path.join(folder, "class-成绩.xlsx")
    wait_for("the saved workbook", lambda: os.path.exists(saved))
    wait_for("the save dialog to close", lambda: not session.find_window("保存成绩"))
    import openpyxl
    time.sleep(0.5)
    sheet = openpyxl.load_workbook(saved).worksheets[0]
    values = [[cell.value for cell in row] for row in sheet.iter_rows()]
    expect("the workbook's first heading", values[0][0], "学号")
    mark_column = values[0].index("成绩")
    written = ["" if row[mark_column] is None else str(row[mark_column]) for row in values[1:]]
    expect("the workbook's marks", written, changed)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
        if not shutil.which(tool):
            print("grading session test: %s is not installed (scripts/lib.sh installs it)" % tool)
            return 1
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("grading session test: no D-Bus session; run it under dbus-run-session")
        return 1

    def out_of_time(*_):
        raise SessionFailure("the whole session took longer than %ds" % TOTAL_SECONDS)

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(TOTAL_SECONDS)
    with tempfile.TemporaryDirectory() as home:
        folder = os.path.join(home, "class")
        os.makedirs(folder)
        sheet = os.path.join(folder, "class.csv")
        shutil.copyfile(sys.argv[2], sheet)
        session = Session(program, home)
        try:
            session.start_display()
            session.start_program(sheet)
            reader = Reader(os.path.basename(program))
            grade(session, reader, shots, folder)
        except Exception as failure:
            print("grading session test failed: %s: %s" % (type(failure).__name__, failure))
            return 1
        finally:
            signal.alarm(0)
            session.stop()
    print("grading session test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
