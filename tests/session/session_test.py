#!/usr/bin/python3
"""The built program in a real X session, driven as a student and read back
as a screen reader reads it.

Starts Xvfb, the openbox window manager and the program with the
accessibility bus of a private D-Bus session, in a runtime folder of its own
(XDG_RUNTIME_DIR), so that runs at the same time never share a bus socket. Types experiment 1 and experiment 3 (two samples) with
real X key events through xdotool and reads through AT-SPI the fields'
names, one refusal message and the reported values.

Every wait is bounded; a failure names what was missing and exits non-zero.
Usage: session_test.py PROGRAM [SCREENSHOT_DIR]
With SCREENSHOT_DIR it leaves there the window idle (idle.png), with a
message box (message.png), with a report (screenshot.png) and with the About
box (about.png).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOTAL_SECONDS = 150
STEP_SECONDS = 20


class SessionFailure(Exception):
    pass


def fail(reason):
    raise SessionFailure(reason)


def wait_for(what, probe, seconds=STEP_SECONDS, interval=0.1):
    """Polls probe() until it returns something true; fails naming `what`."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out after %ds waiting for %s" % (seconds, what))
        time.sleep(interval)


class Session:
    def __init__(self, program, shots):
        self.program = program
        self.shots = shots
        self.processes = []
        self.env = dict(os.environ)

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=kwargs.pop("stderr", subprocess.DEVNULL), **kwargs)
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
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"], pass_fds=(write_end,))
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

    def start_program(self):
        self.env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
        })
        self.start([self.program])
        self.window = wait_for("the main window", lambda: self.find_window("滴衡"))
        self.run(["xdotool", "windowactivate", "--sync", self.window])

    def find_window(self, title):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title],
                                env=self.env, capture_output=True, text=True, timeout=5)
        ids = result.stdout.split()
        return ids[0] if ids else None

    def keys(self, *names):
        self.run(["xdotool", "key", "--delay", "60"] + list(names))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "60", text])

    def screenshot(self, name):
        """The main window with its frame and whatever lies over it."""
        if not self.shots:
            return
        frame = {}
        for line in self.run(["xwininfo", "-id", self.window]).splitlines():
            key, _, value = line.strip().partition(":")
            frame[key] = value.strip()
        # The window manager's frame around it: left, right, top, bottom.
        extents = self.run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"])
        try:
            left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        except (IndexError, ValueError):
            left = right = top = bottom = 0
        try:
            geometry = "%dx%d+%d+%d" % (int(frame["Width"]) + left + right,
                                        int(frame["Height"]) + top + bottom,
                                        int(frame["Absolute upper-left X"]) - left,
                                        int(frame["Absolute upper-left Y"]) - top)
        except (KeyError, ValueError):
            fail("no geometry of the main window from xwininfo")
        self.run(["import", "-window", "root", "-crop", geometry, "+repage",
                  os.path.join(self.shots, name + ".png")])


class Reader:
    """What a screen reader finds of the program on the accessibility bus."""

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
        if depth > 12:
            return
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child, depth + 1)

    def showing(self, role):
        found = []
        for node in self.walk():
            try:
                states = node.getState()
                if node.getRole() == role and states.contains(self.pyatspi.STATE_SHOWING):
                    found.append(node)
            except Exception:
                continue
        return found

    def names(self, role):
        return [node.name for node in self.showing(role)]

    def focused(self):
        for node in self.walk():
            try:
                if node.getState().contains(self.pyatspi.STATE_FOCUSED):
                    return node
            except Exception:
                continue
        return None

    def focused_showing(self):
        node = self.focused()
        try:
            return node if node and node.getState().contains(self.pyatspi.STATE_SHOWING) else None
        except Exception:
            return None

    @staticmethod
    def text_of(node):
        try:
            text = node.queryText()
        except NotImplementedError:
            return ""
        return text.getText(0, text.characterCount)

    def alert_text(self):
        """The role of the message box showing and the texts it holds."""
        for role in (self.pyatspi.ROLE_ALERT, self.pyatspi.ROLE_DIALOG):
            for node in self.showing(role):
                texts = [node.name, node.description]
                for child in self.walk(node):
                    if child.getRole() == self.pyatspi.ROLE_LABEL:
                        texts += [child.name, self.text_of(child)]
                texts = [t for t in texts if t]
                if texts:
                    return node.getRole(), texts
        return None

    def report(self):
        for node in self.showing(self.pyatspi.ROLE_TEXT):
            try:
                if not node.getState().contains(self.pyatspi.STATE_EDITABLE):
                    text = self.text_of(node)
                    if text.strip():
                        return text
            except Exception:
                continue
        return None


def expect(what, actual, wanted):
    if actual != wanted:
        fail("%s: expected %r, found %r" % (what, wanted, actual))


def expect_lines(what, report, wanted):
    lines = [line.strip() for line in (report or "").splitlines() if line.strip()]
    for line in wanted:
        if line not in lines:
            fail("%s: %r not in the report %r" % (what, line, lines))


def field_names(reader):
    return reader.names(reader.pyatspi.ROLE_TEXT)


def experiment1(session, reader):
    # The menu from the keyboard: F10, down into 实 验, the first item.
    session.keys("F10", "Down", "Return")
    wait_for("the experiment 1 panel",
             lambda: session.find_window("滴衡 - 中和法测定氢氧化钠浓度"))
    names = wait_for("the reading fields of experiment 1",
                     lambda: [n for n in field_names(reader) if n.startswith("碳酸钠的称量")])
    expect("names of the carbonate fields", names, EXP1_MASS_NAMES)

    # A zero mass is refused at its fourth decimal with a message box.
    session.type("0.0000")
    role, texts = wait_for("the refusal message", reader.alert_text)
    if "质量不能为零！" not in texts:
        fail("refusal message: %r" % texts)
    if role != reader.pyatspi.ROLE_ALERT:
        fail("the message box is no alert to a screen reader: role %s" % role)
    session.screenshot("message")
    session.keys("Return")
    wait_for("the message box to close", lambda: not reader.alert_text())

    for reading in ("16.5432", "15.2154", "24.85", "25.10"):
        session.type(reading)
    session.keys("Return")
    report = wait_for("the report of experiment 1", reader.report)
    expect_lines("experiment 1", report,
                 ["碳酸钠的浓度(mol/L)", "0.050110", "盐酸的浓度(mol/L)", "0.1008",
                  "氢氧化钠的浓度(mol/L)", "0.1012"])
    session.screenshot("screenshot")

    # 关 于 from the keyboard; closed with Enter, it gives the focus back.
    session.keys("F10", "Right", "Return")
    wait_for("the About box", lambda: session.find_window("关于"))
    session.screenshot("about")
    session.keys("Return")
    wait_for("the About box to close", lambda: not session.find_window("关于"))
    wait_for("the focus back on the compute button",
                       lambda: (lambda n: n if n and n.name == "计算" else None)(
                           reader.focused()))

    # The relative error from the keyboard: Tab goes on from 计 算 to 关 闭,
    # first in the window's tab order, then 下一学生, then the result box,
    # which is described by it.
    session.keys("Tab", "Tab", "Tab")
    box = wait_for("the focus on the result box",
                   lambda: (lambda n: n if n and n.name == "计算结果" else None)(
                       reader.focused()))
    expect("the result box's description", box.description, "无标准值可以计算相对误差")

    session.keys("shift+Tab", "shift+Tab", "space")
    wait_for("the idle window", lambda: session.find_window("滴衡$"))
    # The focus rests on the window itself, on something alive and shown.
    wait_for("the focus on a shown part of the idle window", reader.focused_showing)


def experiment3(session, reader):
    session.keys("F10", "Down", "Down", "Down", "Return")
    wait_for("the experiment 3 panel",
             lambda: session.find_window("滴衡 - 返滴定法测定明矾中的铝"))
    names = wait_for("the reading fields of experiment 3",
                     lambda: [n for n in field_names(reader) if n.startswith("明矾")])
    expect("names of the alum fields", names, EXP3_SAMPLE_NAMES)

    for reading in ("21.4732", "19.8174", "25.12", "14.3620", "14.1620", "28.90"):
        session.type(reading)
    session.keys("Return")
    report = wait_for("the report of experiment 3", reader.report)
    expect_lines("experiment 3, first sample", report, EXP3_FIRST)

    # 下一样品 empties the sample; the second one is computed with the
    # lead nitrate and EDTA concentrations kept.
    session.keys("Return")
    for reading in ("15.0000", "14.7000", "30.00"):
        session.type(reading)
    session.keys("Return")
    report = wait_for("the report of the second sample",
                      lambda: (lambda r: r if r and EXP3_SECOND[-1] in r else None)(
                          reader.report()))
    expect_lines("experiment 3, second sample", report, EXP3_SECOND)


EXP1_MASS_NAMES = ["碳酸钠的称量 初始质量", "碳酸钠的称量 终了质量"]
EXP3_SAMPLE_NAMES = ["明矾的称量及滴定体积 初始质量", "明矾的称量及滴定体积 终了质量",
                     "明矾的称量及滴定体积 滴定体积"]
EXP3_FIRST = ["硝酸铅的浓度(mol/L)", "0.019997", "EDTA 的浓度(mol/L)", "0.02009",
              "铝的百分含量(%)", "5.76"]
EXP3_SECOND = ["硝酸铅的浓度(mol/L)", "0.019997", "EDTA 的浓度(mol/L)", "0.02009",
               "铝的百分含量(%)", "3.64"]


def run_private():
    """Runs this script again inside a D-Bus session of its own, with a
    runtime folder of its own for the accessibility bus's socket."""
    runtime = tempfile.mkdtemp(prefix="diheng-session-")
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, DIHENG_SESSION_PRIVATE=runtime)
    try:
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)]
                              + sys.argv[1:], env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if not os.environ.get("DIHENG_SESSION_PRIVATE"):
        if not shutil.which("dbus-run-session"):
            print("session test: dbus-run-session is not installed (scripts/lib.sh installs it)")
            return 1
        return run_private()
    program = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
        if not shutil.which(tool):
            print("session test: %s is not installed (scripts/lib.sh installs it)" % tool)
            return 1

    def out_of_time(*_):
        raise SessionFailure("the whole session took longer than %ds" % TOTAL_SECONDS)

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(TOTAL_SECONDS)
    session = Session(program, shots)
    try:
        session.start_display()
        session.start_program()
        reader = Reader(os.path.basename(program))
        session.screenshot("idle")
        experiment1(session, reader)
        experiment3(session, reader)
    except Exception as failure:
        print("session test failed: %s: %s" % (type(failure).__name__, failure))
        session.screenshot("failure")
        return 1
    finally:
        signal.alarm(0)
        session.stop()
    print("session test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
