#!/usr/bin/python3
"""Reads the running program through the accessibility bus (AT-SPI) as a screen reader does.

Walks seven screens of the demonstration (news feed, reading page, library reader, workout
editor with a set, rest bar, a calculator, sign-in) and the privacy cover, then the day's and
the body's screens (today page, recovery with its check-in sheet, the PDF report, measurements
with one recorded, body analytics with its help, series dialog and period sheet, the energy
diary, nutrition, sync, the coach cabinet, and the coach room as athlete and as coach after
the coach's invitation is accepted), pressing controls through their accessible
actions and typing with xdotool. On the way it signs in with Enter and out again, plans and
ticks a task on the today page, opens the goal editor and leaves it, saves a goal, records
today's check-in and steps a day each way on the recovery chart at 360 px, works out КБЖУ and
records a measurement from its card, and runs personal sync. Prints what it read: per screen the
controls shown, how many are named and the keyboard stops without a name; under the cover the
nodes that stay in the tree. With --check it also fails on what a screen reader must get: the
library article's text, the announcements, nothing reachable under the cover, focus kept, and
on the later screens every control named and the focus back on the control that opened a
dialog. Every press focuses its control first, as a keyboard user does, and afterwards
something named must hold the focus, save where the program lets it go by its own rule; a
message read out twice (an alert and the live status at once) or a status event that says
nothing fails as well, and so does a menu's anchor that is not read as a menu button.

Started by scripts/accessibility_check.sh, which provides the display, the buses, the
demonstration service and the program.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LINK, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM,
}

failures = []
announcements = []
# How many screens were read, and how many menu anchors said they open a menu.
screens_read = [0]
menu_buttons_heard = [0]
# What was read out, one entry per event: (when, text, the object that said it, its role).
spoken_events = []
# The presses after which the program itself lets the focus go: none is expected then.
lost_focus_allowed = set()


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def find_app(name="veltram_app", attempts=150):
    for _ in range(attempts):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, found=None):
    found = [] if found is None else found
    found.append(node)
    try:
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                walk(child, found)
    except Exception:  # a node that went while it was read
        pass
    return found


def identity(node):
    """What stays the same for one node however often it is read."""
    try:
        return node.path
    except Exception:
        return id(node)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def has(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def role(node):
    try:
        return node.getRole()
    except Exception:
        return None


def actions(node):
    try:
        return node.queryAction().nActions
    except Exception:
        return 0


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return ""


def shown(app):
    return [node for node in walk(app) if showing(node)]


def controls(app):
    return [node for node in shown(app)
            if role(node) in CONTROL_ROLES or has(node, pyatspi.STATE_FOCUSABLE)]


def settle(seconds=1.2):
    """Waits, letting the listener see the events that come meanwhile."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def find(app, name, control=True):
    for node in shown(app):
        if node.name == name and (not control or actions(node) > 0):
            return node
    return None


def find_prefix(app, prefix):
    """The first control shown whose name is `prefix` or begins with it and a comma."""
    for node in shown(app):
        if (node.name == prefix or node.name.startswith(prefix + ",")) and actions(node) > 0:
            return node
    return None


def press(app, name, wait=1.5, lets_focus_go=False):
    """Presses a control as a keyboard or screen reader user does: focused first, then pressed.
    Afterwards something named must have the focus, unless the program lets it go there."""
    node = find(app, name) or find_prefix(app, name)
    if node is None:
        fail("no control named " + repr(name))
        return False
    label = node.name
    try:
        node.queryComponent().grabFocus()
    except Exception:
        pass
    settle(0.2)
    node.queryAction().doAction(0)
    settle(wait)
    if not lets_focus_go:
        expect_focus("after pressing %r" % label)
    return True


def expect_focus(what, app=None):
    """Something named holds the keyboard focus."""
    app = app or the_app[0]
    now = focused(app)
    if now is None or not now.name:
        fail("%s the focus is on %s" % (what, describe(now)))
    return now


def focus(app, name):
    node = find(app, name)
    if node is not None:
        node.queryComponent().grabFocus()
        settle(0.4)
    return node


def type_into(app, name, value):
    node = find(app, name, control=False)
    if node is None:
        fail("no field named " + repr(name))
        return
    type_into_node(node, value)


def text_of(node):
    """The text a field holds, or None when it tells none."""
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:  # noqa: BLE001 - a node without text says none
        return None


def type_into_node(node, value):
    # xdotool types a letter the keyboard map lacks through a key it maps for the moment, and a
    # loaded machine can let the program read that key after it was mapped again: such a letter
    # comes out lost. A field that says what it holds is typed into again until it holds the value.
    for _ in range(3):
        node.queryComponent().grabFocus()
        settle(0.3)
        subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=False)
        subprocess.run(["xdotool", "type", "--delay", "30", value], check=False)
        settle(0.5)
        held = text_of(node)
        if held is None or held == value:
            return


def type_into_prefix(app, prefix, value):
    """Types into the first field shown whose name begins with `prefix`."""
    node = next((node for node in shown(app) if node.name.startswith(prefix) and
                 role(node) in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON)),
                None)
    if node is None:
        fail("no field whose name begins with " + repr(prefix))
        return
    type_into_node(node, value)


def key(name, wait=0.6):
    subprocess.run(["xdotool", "key", name], check=False)
    settle(wait)


def focused(app):
    """The control that holds the focus: the deepest node that says so, as a field's frame, which
    hands the focus on to its editor, says it too."""
    found = None
    for node in shown(app):
        if has(node, pyatspi.STATE_FOCUSED):
            found = node
    return found


def describe(node):
    if node is None:
        return "nothing"
    return "%s %r" % (node.getRoleName(), node.name)


def unnamed_stops(app):
    return [node for node in controls(app)
            if has(node, pyatspi.STATE_FOCUSABLE) and not node.name]


def dialogs(app):
    return [node for node in shown(app) if role(node) == pyatspi.ROLE_DIALOG]


def report(app, screen):
    screens_read[0] += 1
    found = controls(app)
    named = [node for node in found if node.name]
    stops = [node for node in found if has(node, pyatspi.STATE_FOCUSABLE) and not node.name]
    print("%-22s controls %3d  named %3d  unnamed keyboard stops %d" % (
        screen, len(found), len(named), len(stops)), flush=True)
    for node in [node for node in found if not node.name][:4]:
        print("%-22s   unnamed: %s in %s" % ("", describe(node), describe(node.parent)))
    return len(found), len(named)


# The controls that open a popup menu. Qt's bridge gives a menu button the role of a push button
# and drops its "has popup" state; what tells a reader it opens a menu is the role name the bridge
# answers, in the language of Qt's translation.
MENU_ANCHORS = {"Действия с записью", "Действия со схемой", "Выбрать показатель графика",
                "Настройки кабинета"}
MENU_BUTTON_ROLE_NAMES = {"button menu", "меню кнопки"}


def localized_role(node):
    try:
        return node.getLocalizedRoleName()
    except Exception:
        return ""


def check_menu_anchors(app, screen):
    """Every menu anchor shown says that it opens a menu, and nothing else says so where a
    drop-down field already does."""
    for node in controls(app):
        spoken = localized_role(node)
        if node.name in MENU_ANCHORS:
            if spoken in MENU_BUTTON_ROLE_NAMES:
                menu_buttons_heard[0] += 1
            else:
                fail("%s: %r is read as %r, not as a menu button" % (screen, node.name, spoken))
        elif spoken in MENU_BUTTON_ROLE_NAMES and any(
                role(inner) == pyatspi.ROLE_COMBO_BOX for inner in walk(node)[1:]):
            fail("%s: the frame of the drop-down %r is read as a menu button" % (screen, node.name))


def find_starting(app, prefix):
    """The first control shown whose name begins with `prefix`."""
    return next((node for node in shown(app) if node.name.startswith(prefix) and actions(node) > 0),
                None)


def heard(text, since):
    return any(spoken.find(text) >= 0 for when, spoken in announcements if when >= since)


SPOKEN_ROLES = {pyatspi.ROLE_NOTIFICATION, pyatspi.ROLE_ALERT, pyatspi.ROLE_STATUS_BAR}


def listen(event):
    try:
        kind = role(event.source)
        if kind not in SPOKEN_ROLES:
            return
        name = event.source.name
        if kind == pyatspi.ROLE_NOTIFICATION and name:
            announcements.append((time.time(), name))
        # A screen reader speaks what appears and a live name that changes while shown.
        appeared = event.type.startswith("object:state-changed:showing") and event.detail1 == 1
        renamed = event.type.startswith("object:property-change:accessible-name") and \
            showing(event.source)
        if appeared or renamed:
            spoken_events.append((time.time(), name, identity(event.source), kind))
    except Exception:
        pass


def doubled_messages():
    """What was read out twice: the same words from two objects at once (an alert and the live
    status), and status or notification events that say nothing."""
    found = []
    for index, (when, text, source, kind) in enumerate(spoken_events):
        if not text.strip():
            found.append("an empty %s event" % ("status" if kind == pyatspi.ROLE_STATUS_BAR
                                                else "notification"))
            continue
        for later, other, other_source, _ in spoken_events[index + 1:]:
            if later - when > 3:
                break
            if other == text and other_source != source:
                found.append("%r read twice" % text)
                break
    return sorted(set(found))


def expect_heard(text, since, what):
    settle(1.0)
    if not heard(text, since):
        fail("%s: nothing announced %r (heard %s)" % (
            what, text, [spoken for when, spoken in announcements if when >= since]))


the_app = [None]


def main():
    check = "--check" in sys.argv
    app = find_app()
    if app is None:
        print("the program did not appear on the accessibility bus")
        return 1
    the_app[0] = app
    pyatspi.Registry.registerEventListener(
        listen, "object:state-changed:showing", "object:property-change:accessible-name")
    settle(3)
    # Without a window manager nothing activates the window; the keyboard focus needs it.
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Велтрам"],
                             capture_output=True, text=True, check=False).stdout.split()
    for window in windows:
        subprocess.run(["xdotool", "windowfocus", window], check=False)
    settle(1)
    totals = [0, 0]

    def count(screen):
        found, named = report(app, screen)
        totals[0] += found
        totals[1] += named

    # News feed
    count("news feed")
    hidden_glyphs = [node for node in shown(app) if node.name == "Велтрам" and
                     role(node) == pyatspi.ROLE_IMAGE]
    if hidden_glyphs:
        fail("the avatar beside the name is read as an image")
    icon = find(app, "Скрыть личные данные")
    if icon is not None and icon.description:
        fail("an icon button repeats its tooltip as description")

    # Reading page, its quiz
    press(app, "Сон после вечерней тренировки")
    count("reading page")
    if any(node.name in ("○", "◉") for node in shown(app)):
        fail("the quiz's glyphs are read")
    option = focus(app, "Интенсивные интервалы незадолго до сна")
    if option is not None:
        option.queryAction().doAction(0)
        settle()
        now = focused(app)
        if now is None or now.name != "Интенсивные интервалы незадолго до сна":
            fail("choosing a quiz option moved the focus to " + describe(now))
        chosen = find(app, "Интенсивные интервалы незадолго до сна")
        if chosen is None or not has(chosen, pyatspi.STATE_CHECKED):
            fail("the chosen quiz option does not say it is checked")
    confirm = focus(app, "Дальше")
    since = time.time()
    if confirm is not None:
        confirm.queryAction().doAction(0)
        settle()
        expect_heard("Вопрос 2 из 2", since, "quiz")
        now = focused(app)
        if now is None or role(now) not in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PUSH_BUTTON) \
                or now.name in ("Гигиена сна: семь привычек", ""):
            fail("the next question left the focus on " + describe(now))
    press(app, "Назад")

    # Sign-in: a wrong password, then the right one
    press(app, "Профиль")
    count("sign-in")
    type_into(app, "Никнейм", "demo")
    type_into(app, "Пароль", "wrong-password")
    since = time.time()
    press(app, "Войти", wait=3)
    expect_heard("", since, "sign-in error")
    type_into(app, "Пароль", "veltram-demo")
    since = time.time()
    key("Return", wait=3)
    if find(app, "Начать отдельно") is not None:
        press(app, "Начать отдельно", wait=3)
    expect_heard("Вы вошли в аккаунт", since, "sign-in")
    if find(app, "Выйти из аккаунта") is None:
        fail("signing in did not show the account")
    expect_focus("after signing in")
    switch = find(app, "Делиться статистикой использования")
    if switch is not None and role(switch) != pyatspi.ROLE_CHECK_BOX:
        fail("a usage switch does not say it can be on or off")

    # Library reader
    press(app, "Библиотека")
    press(app, "Ферритин: запасы железа", wait=3)
    count("library reader")
    paragraphs = [text_of(node) for node in shown(app) if role(node) == pyatspi.ROLE_PARAGRAPH]
    print("%-22s paragraphs %d: %s" % ("", len(paragraphs),
                                       (paragraphs[0][:60] + "…") if paragraphs else ""))
    if not any("ферритин" in text.lower() for text in paragraphs):
        fail("the library article's text is not in the tree")
    press(app, "Назад")

    # A calculator
    press(app, "Калькулятор")
    press(app, "Расход препарата", wait=2)
    type_into(app, "Разовая доза, мг", "250")
    since = time.time()
    calculate = find(app, "Рассчитать расход")
    if calculate is not None:
        calculate.queryAction().doAction(0)
        settle()
    count("calculator")
    if calculate is not None:
        expect_heard("Количество флаконов", since, "calculator result")
    press(app, "Назад")

    newer = [0, 0]

    def count_newer(screen):
        found, named = report(app, screen)
        newer[0] += found
        newer[1] += named
        if check:
            for node in unnamed_stops(app):
                fail("%s: a keyboard stop without a name: %s in %s" % (
                    screen, describe(node), describe(node.parent)))
        for dialog in dialogs(app):
            if not dialog.name:
                fail("%s: a dialog without a name" % screen)
        check_menu_anchors(app, screen)

    def opens_and_returns(screen, opener, wait=1.5):
        """Presses `opener`, names what opened, closes it with Esc: the focus is back on it."""
        node = find(app, opener) or find_prefix(app, opener)
        if node is None:
            fail("%s: no control named %r" % (screen, opener))
            return
        name = node.name
        node.queryAction().doAction(0)
        settle(wait)
        count_newer(screen + " dialog")
        key("Escape", wait=1.2)
        now = focused(app)
        if now is None or now.name != name:
            fail("%s: after Esc the focus is on %s, not %r" % (screen, describe(now), name))

    def walk_room(screen, opener):
        """Opens the room from the cabinet with `opener` (none: it is open) and reads its tabs."""
        if opener is not None and not press(app, opener, wait=3):
            return
        for tab in ("План", "Отчёты", "Обсуждение"):
            if press(app, tab, wait=1.5):
                count_newer("%s, %s" % (screen, tab.lower()))
        opens_and_returns(screen + " settings", "Настройки кабинета")
        back()

    def back():
        if not press(app, "Назад", wait=1.5):
            key("Escape", wait=1.0)

    def focus_among(what, names):
        """The focus is on one of the controls named, or one whose name begins so."""
        now = focused(app)
        print("%-22s %s the focus is on %s" % ("", what, describe(now)), flush=True)
        if now is None or not any(now.name == name or now.name.startswith(name + ",")
                                  for name in names):
            fail("%s the focus is on %s, not on %s" % (what, describe(now), " or ".join(
                repr(name) for name in names)))

    def control_with_role(name, wanted):
        return next((node for node in shown(app) if node.name == name and role(node) == wanted),
                    None)

    def window_width(width):
        for window in windows:
            subprocess.run(["xdotool", "windowsize", window, str(width), "800"], check=False)
        settle(1.5)

    def tick_a_task(screen):
        """Plans a task for the day, ticks it: the focus stays on the tick, which says checked."""
        if find(app, "Добавить в календарь") is not None:
            press(app, "Добавить в календарь", wait=2)
        elif find_prefix(app, "Добавить") is not None:
            press(app, "Добавить", wait=2)
        else:
            fail("%s: no way to plan a task" % screen)
            return
        type_into(app, "Название", "Растяжка")
        press(app, "Сохранить", wait=2.5)
        tick = control_with_role("Растяжка", pyatspi.ROLE_CHECK_BOX)
        if tick is None:
            fail("%s: the planned task has no tick among %s" % (screen, [
                node.name for node in controls(app)]))
            return
        tick.queryComponent().grabFocus()
        settle(0.3)
        tick.queryAction().doAction(0)
        settle(2.5)
        now = focused(app)
        if now is None or now.name != "Растяжка" or role(now) != pyatspi.ROLE_CHECK_BOX:
            fail("%s: ticking a task moved the focus to %s" % (screen, describe(now)))
        elif not has(now, pyatspi.STATE_CHECKED):
            fail("%s: the ticked task does not say it is checked" % screen)

    # The today page and what it opens
    press(app, "Полезное", wait=2)
    press(app, "Сегодня", wait=2.5)
    count_newer("today page")
    tick_a_task("today page")

    # Goals: the editor, left without saving and then saved, gives the focus back to its opener.
    if press(app, "Достижения и цели", wait=3):
        count_newer("achievements")
        if press(app, "Добавить цель", wait=2):
            count_newer("goal editor")
            back()
            settle(1.5)
            focus_among("back from the goal editor", ["Добавить цель"])
        if press(app, "Добавить цель", wait=2):
            type_into_prefix(app, "Сколько тренировок", "3")
            press(app, "Сохранить цель", wait=3)
            if find(app, "Сохранить цель") is not None:
                fail("goal editor: the goal was not saved")
                back()
            now = expect_focus("after saving a goal")
            if now is not None and now.name in ("Назад", "Достижения"):
                fail("after saving a goal the focus is on " + describe(now))
        back()
    press(app, "Восстановление", wait=2.5)
    count_newer("recovery")
    # Today's check-in, recorded as a user does, gives the chart a day with records.
    if press(app, "Отметить самочувствие", wait=1.5):
        score = find_starting(app, "4. ")
        if score is None:
            fail("recovery check-in: no score «4»")
        else:
            score.queryComponent().grabFocus()
            settle(0.2)
            score.queryAction().doAction(0)
            settle(0.6)
        since = time.time()
        press(app, "Сохранить отметку", wait=3)
        expect_heard("Данные обновлены", since, "recovery check-in")
        focus_among("recovery, after the check-in", ["Изменить отметку"])
    # In a narrow window the buttons that step a day stand halved under the date.
    window_width(360)
    count_newer("recovery at 360")
    if find(app, "День на графике", control=False) is None:
        fail("recovery at 360: no chart for a day with a check-in")
    else:
        for step in ("Днём раньше", "Днём позже"):
            # The newest day is chosen: the step on is there, but cannot be pressed.
            node = find(app, step, control=False)
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) if node else None
            if extents is None or extents.width < 24 or extents.height < 24:
                fail("recovery at 360: %r is not shown whole" % step)
        press(app, "Днём раньше", wait=1.5)
        focus_among("recovery at 360, a day back", ["Днём раньше"])
        # Back on the newest day the step on can go no further: the focus stays in the row.
        press(app, "Днём позже", wait=1.5)
        focus_among("recovery at 360, a day on", ["Днём позже", "Днём раньше"])
    window_width(1280)
    checkin = find(app, "Изменить отметку") or find(app, "Отметить самочувствие")
    if checkin is None:
        fail("recovery: no check-in button")
    else:
        opens_and_returns("recovery check-in", checkin.name)
    back()
    press(app, "Отчёт в PDF", wait=2.5)
    count_newer("report")
    ticks = [node for node in shown(app) if role(node) == pyatspi.ROLE_CHECK_BOX]
    stops = [node for node in controls(app) if has(node, pyatspi.STATE_FOCUSABLE)]
    for tick in ticks:
        index = next((i for i, node in enumerate(stops) if identity(node) == identity(tick)), -1)
        if index > 0 and role(stops[index - 1]) == pyatspi.ROLE_PUSH_BUTTON and \
                stops[index - 1].name == tick.name:
            fail("report: the part %r is two keyboard stops" % tick.name)
    back()
    back()

    # Measurements, body analytics, energy and nutrition
    press(app, "Полезное", wait=2)
    press(app, "Записать замер", wait=2.5)
    count_newer("measurements")
    # The analytics' series need a measurement: one is recorded as a user would.
    type_into_prefix(app, "Вес", "82")
    type_into_prefix(app, "Рост", "180")
    # Saving validates the form, which lets the focus go as it does.
    press(app, "Сохранить замер", wait=2.5, lets_focus_go=True)
    back()
    press(app, "Аналитика тела", wait=3)
    count_newer("body analytics")
    help_button = next((node for node in shown(app) if node.name == "Как читать отчёт"
                        and actions(node) > 0), None)
    if help_button is not None:
        opens_and_returns("body analytics help", help_button.name)
    series = next((node for node in shown(app) if actions(node) > 0 and
                   node.name.startswith("Вес,")), None)
    if series is None:
        fail("body analytics: no weight series to open")
    else:
        opens_and_returns("body analytics series", series.name)
    period = next((node for node in shown(app) if actions(node) > 0 and
                   node.name.startswith("Последние 30 дней,")), None)
    if period is None:
        fail("body analytics: no period choice")
    else:
        opens_and_returns("body analytics period", period.name)
    back()
    press(app, "Энергия за день", wait=3)
    count_newer("energy diary")
    back()
    press(app, "КБЖУ", wait=2.5)
    count_newer("nutrition")
    for field, option in (("Пол для формулы", "Мужской"), ("Активность за день", "Умеренная"),
                          ("Цель", "Поддержание веса")):
        if press(app, field, wait=1.2):
            press(app, option, wait=1.2)
            focus_among("nutrition, after choosing %r" % option, [field])
    prefill = find_starting(app, "Взять данные замера за")
    if prefill is None:
        fail("nutrition: the measurement recorded is not offered")
    else:
        press(app, prefill.name, wait=1)
    type_into(app, "Возраст, лет", "35")
    since = time.time()
    # The calculation lets the focus go as it starts; the summary is read out.
    press(app, "Рассчитать КБЖУ", wait=3, lets_focus_go=True)
    expect_heard("Ваш ориентир на сутки", since, "nutrition result")
    count_newer("nutrition result")
    if press(app, "Замеры", wait=3):
        type_into_prefix(app, "Вес", "81,5")
        type_into_prefix(app, "Рост", "180")
        since = time.time()
        press(app, "Сохранить замер", wait=2.5, lets_focus_go=True)
        expect_heard("Замер сохранён", since, "nutrition, a measurement")
        since = time.time()
        back()
        settle(2)
        focus_among("nutrition, back from «Замеры»", ["Замеры"])
        # The calculation that follows reads the summary out only when what it says changed.
        said = [text for when, text in announcements if text.startswith("Ваш ориентир на сутки")]
        before = [text for when, text in announcements
                  if when < since and text.startswith("Ваш ориентир на сутки")]
        if before and before[-1] in said[len(before):]:
            fail("nutrition: back from «Замеры» the summary is read out again unchanged")
    else:
        fail("nutrition: no «Замеры» on the calibration card")
    back()

    # Sync and the coach cabinet, from the profile
    press(app, "Профиль", wait=2)
    since = time.time()
    settle(1.0)
    if heard("Вы вошли в аккаунт", since):
        fail("the profile said «Вы вошли в аккаунт» again on a visit")
    if press(app, "Синхронизация", wait=2.5):
        count_newer("sync")
        headings = [node for node in shown(app) if role(node) == pyatspi.ROLE_HEADING]
        print("%-22s headings %d" % ("", len(headings)), flush=True)
        main_button = ["Обновить сейчас", "Повторить", "Включить"]
        if find(app, "Включить") is not None:
            press(app, "Включить", wait=1.5)
            press(app, "Да, включить", wait=5)
            focus_among("sync, after «Включить»", main_button)
        if find(app, "Обновить сейчас") is not None:
            press(app, "Обновить сейчас", wait=5)
            focus_among("sync, after «Обновить сейчас»", main_button)
        back()
    if press(app, "Кабинет тренера", wait=3):
        count_newer("coach cabinet")
        back()

    def sign_in(nickname, password):
        if find(app, "Выйти из аккаунта") is not None:
            press(app, "Выйти из аккаунта", wait=3)
        type_into(app, "Никнейм", nickname)
        type_into(app, "Пароль", password)
        press(app, "Войти", wait=3)
        if find(app, "Начать отдельно") is not None:
            press(app, "Начать отдельно", wait=3)
        if find(app, "Выйти из аккаунта") is None:
            fail("could not sign in as " + nickname)
            return False
        return True

    # The coach room: the coach invites, the athlete joins, both open the room
    code = None
    if sign_in("coach", "veltram-coach") and press(app, "Кабинет тренера", wait=3):
        press(app, "Пригласить спортсмена", wait=3)
        now = focused(app)
        if now is not None and now.name == "Назад":
            fail("coach cabinet: the invitation sent the focus to «Назад»")
        code = next((text for text in (text_of(node) or node.name for node in shown(app))
                     if len(text) == 10 and text.isalnum() and text.isascii()), None)
        if code is None:
            fail("coach cabinet: no invitation code shown")
        back()
    if code is not None and sign_in("demo", "veltram-demo") and \
            press(app, "Кабинет тренера", wait=3):
        press(app, "Мой тренер", wait=1.5)
        type_into(app, "Код тренера", code)
        press(app, "Проверить код", wait=3)
        press(app, "Подключиться", wait=3)
        walk_room("coach room, athlete", None)
        back()
        if sign_in("coach", "veltram-coach") and press(app, "Кабинет тренера", wait=3):
            walk_room("coach room, coach", "demo")
            back()

    # The peptide journal, from the calculators: a plan with a half-life has a chart, and a dose
    # recorded has a row; the plan, the chart and the row each have a menu.
    press(app, "Калькулятор", wait=2)
    if press(app, "Калькулятор пептидов", wait=2.5):
        count_newer("peptides")
        press(app, "Добавить пептид", wait=2)
        type_into(app, "Поиск по каталогу", "BPC")
        entry = next((node for node in shown(app) if node.name == "BPC-157" and
                      actions(node) > 0), None)
        if entry is None:
            fail("peptides: no «BPC-157» in the catalog")
        else:
            press(app, entry.name, wait=2)
            type_into(app, "Период полувыведения", "4")
            press(app, "Часы", wait=0.6)
            press(app, "Только журнал", wait=0.6)
            type_into_prefix(app, "Доза", "250")
            press(app, "Сохранить схему", wait=3)
            press(app, "Записать введение", wait=2)
            press(app, "Сохранить запись", wait=3)
            count_newer("peptide journal")
            for anchor in ("Действия со схемой", "Выбрать показатель графика",
                           "Действия с записью"):
                opens_and_returns("peptide journal, " + anchor, anchor)
        back()

    # Workout editor with a set, then its rest bar
    press(app, "Полезное")
    press(app, "Дневник тренировок")
    press(app, "Начать тренировку", wait=2)
    press(app, "Добавить упражнение", wait=2)
    press(app, "Жим лёжа", wait=2)
    record = focus(app, "Записать подходы")
    if record is not None:
        record.queryAction().doAction(0)
        settle()
    dialog = [node for node in shown(app) if role(node) == pyatspi.ROLE_DIALOG
              and node.name == "Записать подходы"]
    if not dialog:
        fail("the set form is no dialog")
    type_into(app, "Вес снаряда", "60")
    type_into(app, "Повторения", "8")
    press(app, "Выполнено", wait=2)
    now = focused(app)
    if now is None or not now.name:
        fail("after saving a set the focus is on " + describe(now))
    count("workout editor")
    rest = next((node for node in shown(app) if node.name.startswith("Отдых ")
                 and actions(node) > 0), None)
    if rest is None:
        fail("no rest button")
    else:
        rest.queryComponent().grabFocus()
        settle(2.5)
        now = focused(app)
        if now is None or not now.name.startswith("Отдых"):
            fail("the rest bar lost the focus to " + describe(now))
    count("rest bar")

    # The privacy cover, from the keyboard
    if focus(app, "Скрыть личные данные") is not None:
        key("Return", wait=1.5)
    cover = next((node for node in shown(app) if node.name == "Пример. Личные данные скрыты"),
                 None)
    if cover is None:
        fail("the privacy cover did not open")
    else:
        inside = set(map(identity, walk(cover)))
        # The window and the frames that hold the cover are no part of what it hides.
        above = set()
        node = cover.parent
        while node is not None and role(node) != pyatspi.ROLE_APPLICATION:
            above.add(identity(node))
            node = node.parent
        under = [node for node in walk(app) if identity(node) not in inside | above and
                 role(node) != pyatspi.ROLE_APPLICATION]
        named = [node for node in under if node.name]
        print("%-22s nodes outside the cover %d, named %d" % ("privacy cover", len(under),
                                                               len(named)), flush=True)
        for node in named[:5]:
            print("%-22s   %s%s" % ("", describe(node), "" if showing(node) else " (hidden)"))
        section = next((node for node in under if node.name == "Калькулятор" and
                        actions(node) > 0), None)
        if section is not None:
            section.queryAction().doAction(0)
            settle()
        now = focused(app)
        if now is None or identity(now) not in inside:
            fail("with the cover shown the focus is on " + describe(now))
        reached = []
        for _ in range(8):
            key("Tab", wait=0.3)
            now = focused(app)
            reached.append(now.name if now is not None else None)
            if now is not None and now.name == "Показать мои данные":
                break
        if "Показать мои данные" not in reached:
            fail("Tab does not reach «Показать мои данные»: " + repr(reached))
        else:
            key("Return", wait=1.5)
        if check and any(role(node) != pyatspi.ROLE_NOTIFICATION for node in named):
            fail("what the cover hides is still in the tree")
        if find(app, "Запись тренировки", control=False) is None and \
                find(app, "Жим лёжа") is None:
            fail("pressing under the cover changed the section")

    for doubled in doubled_messages():
        fail("announcements: " + doubled)
    print("%-22s controls %3d  named %3d" % ("seven screens", totals[0], totals[1]), flush=True)
    print("%-22s controls %3d  named %3d" % ("later screens", newer[0], newer[1]), flush=True)
    print("%-22s %d, menu buttons read as such %d" % ("screens read", screens_read[0],
                                                       menu_buttons_heard[0]), flush=True)
    print("%-22s read out %d, failures %d" % ("announcements", len(spoken_events), len(failures)),
          flush=True)
    if check and failures:
        print("%d failures" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
