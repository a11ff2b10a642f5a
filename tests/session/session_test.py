#!/usr/bin/python3
"""The built program in a real X session, driven as a student and read back
as a screen reader reads it.

Starts Xvfb, the openbox window manager and the program with the
accessibility bus of a private D-Bus session, in a runtime folder of its own
(XDG_RUNTIME_DIR), so that runs at the same time never share a bus socket.
Types every experiment (experiment 5 through its groups) with real X key
events through xdotool and reads through AT-SPI what a screen reader reads:
the fields' names, a refusal message, each report announced (a notification
that shows, as Orca speaks it) while the focus stays on the compute button,
the report in the result box, the relative error as the box's description,
reached with Tab, and where the focus is after 下一学生, 关 闭 and the
standard-values screen, whose stored values are announced too.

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

TOTAL_SECONDS = 400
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
        # Slow to start on a busy machine.
        wait_for("the window manager", seconds=3 * STEP_SECONDS, probe=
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
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.name = name
        self.app = wait_for("the program on the accessibility bus", self.find_app)
        # What the program announced: the name of each notification of its
        # that showed, as a screen reader speaks it, in order.
        self.announced = []
        pyatspi.Registry.registerEventListener(self.on_showing, "object:state-changed:showing")

    def on_showing(self, event):
        # What Orca speaks: a notification that shows, named by the text.
        # Orca passes over an event whose source has no states, or is gone.
        try:
            if (event.detail1 and event.source.getRole() == self.pyatspi.ROLE_NOTIFICATION
                    and event.host_application.name == self.name
                    and event.source.getState().contains(self.pyatspi.STATE_SHOWING)):
                self.announced.append(event.source.name)
        except Exception:
            pass

    def pump(self):
        """Delivers the events the bus has for us."""
        while self.context.pending():
            self.context.iteration(False)

    def announcement(self, since):
        """The first announcement after the first `since` ones, if any."""
        self.pump()
        return self.announced[since] if len(self.announced) > since else None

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


def focused_name(reader):
    node = reader.focused_showing()
    return node.name if node else None


def wait_focus_on(what, reader, *names):
    """Waits until the focus is on a shown control of one of these names."""
    return wait_for("the focus on %s" % what,
                    lambda: (lambda n: n if n and n.name in names else None)(
                        reader.focused_showing()))


def move_focus(session, reader, key, wanted, steps=8):
    """Presses key until the focus is on the control named wanted; each press
    waits for the focus to leave the control it was on."""
    for _ in range(steps):
        now = focused_name(reader)
        if now == wanted:
            return
        session.keys(key)
        wait_for("the focus to leave %r after %s" % (now, key),
                 lambda: focused_name(reader) not in (None, now))
    if focused_name(reader) != wanted:
        fail("%s never reached %r (the focus is on %r)" % (key, wanted, focused_name(reader)))


def choose(session, item):
    """The menu from the keyboard: F10 highlights 实 验, Down opens it on its
    first item and goes on down."""
    session.keys("F10", *(["Down"] * item), "Return")


def report_entries(report):
    """The report's entries as they are announced: caption and value."""
    lines = [line.strip() for line in (report or "").splitlines() if line.strip()]
    return [lines[i] + " " + lines[i + 1] for i in range(0, len(lines) - 1, 2)]


def enter_standard(session, reader, value, heard):
    """The standard-values screen from the keyboard: the value stored, the
    values in force announced, the focus on the shown window."""
    choose(session, STANDARDS_ITEM)
    field = wait_focus_on("the first standard value", reader, STANDARD1_NAME)
    if "单位" not in field.description:
        fail("the first standard value says no unit: %r" % field.description)
    session.type(value)
    move_focus(session, reader, "Tab", "确定")
    since = len(reader.announced)
    session.keys("space")
    expect("what is heard as the standard values are stored",
           wait_for("the stored standard values announced",
                    lambda: reader.announcement(since)), heard)
    wait_for("the standard-values screen to close",
             lambda: STANDARD1_NAME not in field_names(reader))
    wait_for("the focus on a shown part of the window after the standard values",
             reader.focused_showing)


def compute_step(session, reader, what, readings, button, focus_after):
    """Types the readings up to the button, presses it, and checks that the
    report is announced, says what the box shows, and that the focus is
    where the program puts it (on the button that computed: no move)."""
    for reading in readings:
        session.type(reading)
    wait_focus_on("%s before %s" % (button, what), reader, button)
    since = len(reader.announced)
    session.keys("Return")
    spoken = wait_for("the report of %s announced" % what, lambda: reader.announcement(since))
    report = wait_for("the report of %s" % what,
                      lambda: (lambda r: r if r and report_entries(r) == spoken.splitlines()
                               else None)(reader.report()), seconds=5)
    if not spoken.strip():
        fail("%s: an empty announcement" % what)
    wait_focus_on("%s after %s" % (" or ".join(focus_after), what), reader, *focus_after)
    return report


def compute_panel(session, reader, plan, what):
    """Every step of the panel up to its report; the last report's lines."""
    report = None
    for readings, button, focus_after in plan["steps"]:
        report = compute_step(session, reader, what, readings, button, focus_after)
    return report


def run_experiment(session, reader, plan, after_report=None):
    number = plan["number"]
    choose(session, number)
    wait_for("the experiment %d panel" % number,
             lambda: session.find_window("滴衡 - " + plan["title"]))
    wait_focus_on("the first field of experiment %d" % number, reader, plan["first"])
    if "on_open" in plan:
        plan["on_open"](session, reader)

    what = "experiment %d" % number
    report = compute_panel(session, reader, plan, what)
    entries = report_entries(report)
    expect("%s: the report's captions" % what, [e.rsplit(" ", 1)[0] for e in entries],
           plan["captions"])
    expect_lines(what, report, plan.get("values", []))
    if after_report:
        after_report(session, reader)

    # The relative error from the keyboard: the result box, reached with Tab,
    # is described by it.
    move_focus(session, reader, "Tab", "计算结果")
    box = reader.focused_showing()
    if not box.description.startswith(plan["error"]):
        fail("%s: the result box's description %r is not the relative error %r"
             % (what, box.description, plan["error"]))

    # 下一学生: the fields emptied, the focus on the first one, shown.
    move_focus(session, reader, "shift+Tab", "下一学生")
    session.keys("space")
    wait_focus_on("the first field after 下一学生 in %s" % what, reader, plan["first"])
    wait_for("the report emptied by 下一学生", lambda: not reader.report())

    # The next student's report is heard as well, though it is the same.
    compute_panel(session, reader, plan, what + ", next student")

    # 关 闭: the window idle, the focus on a shown part of it.
    move_focus(session, reader, "Tab", "关闭")
    session.keys("space")
    wait_for("the idle window after %s" % what, lambda: session.find_window("滴衡$"))
    wait_for("the focus on a shown part of the idle window after %s" % what,
             reader.focused_showing)


def refuse_zero_mass(session, reader):
    # A zero mass is refused at its fourth decimal with a message box.
    names = [n for n in field_names(reader) if n.startswith("碳酸钠的称量")]
    expect("names of the carbonate fields", names, EXP1_MASS_NAMES)
    session.type("0.0000")
    role, texts = wait_for("the refusal message", reader.alert_text)
    if "质量不能为零！" not in texts:
        fail("refusal message: %r" % texts)
    if role != reader.pyatspi.ROLE_ALERT:
        fail("the message box is no alert to a screen reader: role %s" % role)
    session.screenshot("message")
    session.keys("Return")
    wait_for("the message box to close", lambda: not reader.alert_text())
    wait_focus_on("the refused field", reader, EXP1_MASS_NAMES[0])


def about_box(session, reader):
    session.screenshot("screenshot")
    # 关 于 from the keyboard; closed with Enter, it gives the focus back.
    session.keys("F10", "Right", "Return")
    wait_for("the About box", lambda: session.find_window("关于"))
    session.screenshot("about")
    session.keys("Return")
    wait_for("the About box to close", lambda: not session.find_window("关于"))
    wait_focus_on("the compute button after the About box", reader, "计算")


def next_sample(session, reader):
    # 下一样品 empties the sample; the second one is computed with the
    # lead nitrate and EDTA concentrations kept.
    session.keys("Return")
    names = wait_for("the sample fields of experiment 3",
                     lambda: [n for n in field_names(reader) if n.startswith("明矾")])
    expect("names of the alum fields", names, EXP3_SAMPLE_NAMES)
    wait_focus_on("the first sample field", reader, EXP3_SAMPLE_NAMES[0])
    report = compute_step(session, reader, "the second sample of experiment 3",
                          ["15.0000", "14.7000", "30.00"], "计算", ["下一样品"])
    expect_lines("experiment 3, second sample", report, EXP3_SECOND)


def compute(readings):
    return (readings, "计算", ["计算"])


def compute_sample(readings):
    return (readings, "计算", ["下一样品"])


EXP5_GROUP = ["15.2345", "15.0345", "30.00"]
EXP5_FIRST = "草酸的称量及高锰酸钾的标定 初始质量"

EXPERIMENTS = [
    {"number": 1, "title": "中和法测定氢氧化钠浓度", "first": "碳酸钠的称量 初始质量",
     "steps": [compute(["16.5432", "15.2154", "24.85", "25.10"])],
     "captions": ["碳酸钠的浓度(mol/L)", "盐酸的浓度(mol/L)", "氢氧化钠的浓度(mol/L)"],
     "values": ["0.050110", "0.1008", "0.1012"],
     "error": "无标准值可以计算相对误差", "on_open": refuse_zero_mass},
    {"number": 2, "title": "配位滴定法测钙、镁含量", "first": "碳酸钙的称量 初始质量",
     "steps": [compute(["18.5463", "18.2863", "25.48", "18.36", "12.12"])],
     "captions": ["碳酸钙的浓度(mol/L)", "EDTA 的浓度(mol/L)", "钙、镁总量(mmol/25.00mL)",
                  "钙含量(mg/mL)"],
     "error": "无标准值可以计算相对误差"},
    {"number": 3, "title": "返滴定法测定明矾中的铝", "first": "硝酸铅的称量 初始质量",
     "steps": [compute_sample(["21.4732", "19.8174", "25.12", "14.3620", "14.1620", "28.90"])],
     "captions": ["硝酸铅的浓度(mol/L)", "EDTA 的浓度(mol/L)", "铝的百分含量(%)"],
     "values": ["0.019997", "0.02009", "5.76"],
     "error": "结果相对误差千分之：", "standard": ("5.80", "已输入标准值：第一个标准值 5.8")},
    {"number": 4, "title": "无汞盐法测矿石中的全铁", "first": "重铬酸钾的称量 初始质量",
     "steps": [compute_sample(["15.2345", "13.7654", "20.1234", "19.9234", "25.00"])],
     "captions": ["重铬酸钾的浓度(mol/L)", "铁的百分含量(%)"],
     "error": "无标准值可以计算相对误差"},
    # Experiment 5 through its groups: each group's concentration is heard
    # as the focus goes back to the group's first field.
    {"number": 5, "title": "高锰酸钾法测钙", "first": EXP5_FIRST,
     "steps": [(EXP5_GROUP, "下一组", [EXP5_FIRST]), (EXP5_GROUP, "下一组", [EXP5_FIRST]),
               (EXP5_GROUP, "完成", ["白云石的称量及滴定体积 初始质量"]),
               compute_sample(["20.1234", "20.0234", "25.00"])],
     "captions": ["高锰酸钾浓度的平均值(mol/L)", "氧化钙的百分含量(%)"],
     "error": "结果相对误差千分之：", "standard": ("0.0100", "已输入标准值：第一个标准值 0.01")},
    {"number": 6, "title": "丁二酮肟法测镍", "first": "钢样的称量及镍含量的测定 钢样初始质量",
     "steps": [compute_sample(["14.5678", "14.0678", "25.1234", "25.4321"])],
     "captions": ["镍的百分含量(%)"],
     "error": "无标准值可以计算相对误差"},
]

STANDARDS_ITEM = 7
STANDARD1_NAME = "第一个标准值（实验二为总量标准值）"
EXP1_MASS_NAMES = ["碳酸钠的称量 初始质量", "碳酸钠的称量 终了质量"]
EXP3_SAMPLE_NAMES = ["明矾的称量及滴定体积 初始质量", "明矾的称量及滴定体积 终了质量",
                     "明矾的称量及滴定体积 滴定体积"]
EXP3_SECOND = ["硝酸铅的浓度(mol/L)", "0.019997", "EDTA 的浓度(mol/L)", "0.02009",
               "铝的百分含量(%)", "3.64"]


def run_all(session, reader):
    after = {1: about_box, 3: next_sample}
    for plan in EXPERIMENTS:
        if "standard" in plan:
            enter_standard(session, reader, *plan["standard"])
        run_experiment(session, reader, plan, after.get(plan["number"]))
    print("heard %d announcements:" % len(reader.announced))
    for text in reader.announced:
        print("  " + text.replace("\n", " | "))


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
        run_all(session, reader)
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
