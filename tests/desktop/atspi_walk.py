#!/usr/bin/python3
"""Both programs as a screen reader sees them: walks the AT-SPI tree of every
window. Every focusable control needs a role and a name; the main controls
must carry the names (and result fields the description) of the tables
below, in the program's language; a message box carries its text as its
description. Run by atspi_check.sh inside a private D-Bus session.

    atspi_walk.py TARVO ZIFREL   (paths of the two programs)
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

RESULT_DE = "Ergebnisfeld: zeigt ein berechnetes Ergebnis"
RESULT_EN = "Result field: shows a calculated result"
TIMEOUT = 20.0
# Calls into a program that is busy in a modal dialog come back late.
Atspi.set_timeout(2000, 15000)

# (role, name, description or None): what the main window must hold.
TARVO_MAIN = [
    ("push button", "Menü", None),
    ("radio button", "Gas", None),
    ("radio button", "Strom", None),
    ("push button", "Minimieren", None),
    ("push button", "Schließen", None),
    ("text", "Zählerstand alt", None),
    ("text", "Zählerstand neu", None),
    ("text", "Differenz", RESULT_DE),
    ("text", "Z-Zahl", None),
    ("text", "Brennwert", None),
    ("text", "Verbrauch", RESULT_DE),
    ("text", "KWh-Preis netto", None),
    ("push button", "Brutto in Nettopreis umrechnen: KWh-Preis netto", None),
    ("text", "Ust Verbrauch", None),
    ("text", "Verbrauchskosten netto", RESULT_DE),
    ("text", "Grundpreis/Jahr € netto", None),
    ("push button", "Brutto in Nettopreis umrechnen: Grundpreis/Jahr € netto", None),
    ("text", "Ust Grundpreis", None),
    ("text", "Grundpreis/Jahr brutto", RESULT_DE),
    ("text", "Verbrauchskosten brutto", RESULT_DE),
    ("text", "Gesamtkosten brutto", RESULT_DE),
    ("push button", "Summe zwischenspeichern", None),
    ("text", "Bereits gezahlt(Abschlag)", None),
    ("push button", "Neue Abschlagszahlung berechnen", None),
    ("text", "Ergebnis", RESULT_DE),
    ("push button", "Nebenkosten", None),
    ("push button", "Berechnen", None),
    ("push button", "Verbrauch", None),
    ("push button", "Neue Berechnung/Felder löschen", None),
    ("push button", "Rechner starten", None),
]

# The calculator's keys in either language: (role, German, English).
ZIFREL_KEYS = [
    ("push button", "Menü", "Menu"),
    ("push button", "Hilfe", "Help"),
    ("push button", "Minimieren", "Minimize window"),
    ("push button", "Beenden", "Quit"),
    ("check box", "auf 2 Nachkommastellen runden", "auf 2 Nachkommastellen runden"),
    ("label", "Formel", "Formula"),
    ("text", "Eingabe und Ergebnis", "Input and result"),
    ("push button", "In die Zwischenablage kopieren", "Copy to clipboard"),
    ("push button", "Eingabe löschen", "Clear input"),
    ("push button", "Prozent", "Percent"),
    ("push button", "x hoch n", "x to the power of n"),
    ("push button", "In den Speicher", "Memory in"),
    ("push button", "Aus dem Speicher", "Memory out"),
    ("push button", "Speicher löschen", "Memory clear"),
    ("push button", "Division", "Division"),
    ("push button", "Quadratwurzel", "Square root"),
    ("push button", "Multiplikation", "Multiplication"),
    ("push button", "Addition", "Addition"),
    ("push button", "Subtraktion", "Subtraction"),
    ("push button", "Dezimalzeichen", "Decimal separator"),
    ("push button", "1 durch x", "1 over x"),
    ("push button", "Vorzeichen umkehren", "Opposite sign"),
    ("push button", "Hexadezimal in Ganzzahl umrechnen", "Hexadecimal to integer"),
    ("push button", "Ganzzahl in Hexadezimal umrechnen", "Integer to hexadecimal"),
    ("push button", "Umsatzsteuer herausrechnen", "Remove sales tax"),
    ("push button", "Umsatzsteuer aufschlagen", "Add sales tax"),
    ("push button", "Ganzzahl", "Integer"),
    ("push button", "Bearbeitungsmodus", "Edit mode"),
    ("push button", "Berechnen", "Calculate"),
] + [("push button", d, d) for d in "0123456789"]


def zifrel_main(language):
    column = 1 if language == "de" else 2
    result = RESULT_DE if language == "de" else RESULT_EN
    return [
        (row[0], row[column], result if row[0] == "text" else None) for row in ZIFREL_KEYS
    ]


class Failure(Exception):
    pass


errors = []


def fail(message):
    errors.append(message)
    print("atspi walk: FAIL: " + message, flush=True)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        try:
            value = condition()
        except Exception:  # the tree changes while it is read
            value = None
        if value:
            return value
        time.sleep(0.1)
    raise Failure("timed out waiting for " + what)


def children(obj):
    try:
        return [c for c in obj if c is not None]
    except Exception:
        return []


def descendants(obj):
    for c in children(obj):
        yield c
        yield from descendants(c)


def has_state(obj, state):
    try:
        return obj.getState().contains(state)
    except Exception:
        return False


def describe(obj):
    try:
        return "%s %r" % (obj.getRoleName(), obj.name)
    except Exception:
        return "(gone)"


# Pop-up menus are no children of their application: they are known by the
# event that shows them.
popups = []


def popup_shown(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
            popups.append(event.source)
    except Exception:
        pass


pyatspi.Registry.registerEventListener(popup_shown, "object:state-changed:showing")


def windows(app):
    """The application's windows and pop-up menus on screen."""
    # Changes are not followed as they come: every look reads anew.
    app.clear_cache()
    for p in popups:
        p.clear_cache()
    out = [w for w in children(app) if has_state(w, pyatspi.STATE_SHOWING)]
    return out + [p for p in popups if has_state(p, pyatspi.STATE_SHOWING) and p not in out]


def app_of(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        try:
            if app.get_process_id() == pid:
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        except Exception:
            pass
    return None


def new_window(app, before, what):
    return wait_for(what, lambda: next((w for w in windows(app) if w not in before), None))


def find(root, role, name):
    for o in descendants(root):
        try:
            if o.getRoleName() == role and o.name == name:
                return o
        except Exception:
            pass
    return None


def press(root, role, name):
    target = find(root, role, name)
    if target is None:
        raise Failure("no %s %r to press in %s" % (role, name, describe(root)))
    do_action(target)


def do_action(obj):
    try:
        obj.queryAction().doAction(0)
    except GLib.Error as e:
        # A menu item runs its command before it answers, and a command that
        # opens a modal dialog answers once the dialog is closed: the dialog
        # is checked meanwhile.
        if "did not receive a reply" not in str(e).lower():
            raise


def check_window(window, where):
    """Every focusable control or menu item below `window` has a role and a
    name."""
    if window.getRole() != pyatspi.ROLE_POPUP_MENU and not window.name.strip():
        fail("%s: the window %s has no name" % (where, window.getRoleName()))
    count = 0
    for o in descendants(window):
        if not has_state(o, pyatspi.STATE_FOCUSABLE) and o.getRole() != pyatspi.ROLE_MENU_ITEM:
            continue
        count += 1
        role = o.getRole()
        if role == pyatspi.ROLE_LIST_ITEM:
            continue  # an entry of a list is data, and may be empty
        print("atspi walk:     %s" % describe(o), flush=True)
        if role in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER):
            fail("%s: focusable control %s has no role" % (where, describe(o)))
        if not (o.name or "").strip():
            path = []
            p = o.parent
            while p is not None and p != window:
                if p.name:
                    path.insert(0, describe(p))
                p = p.parent
            fail("%s: focusable %s has no name (inside %s)"
                 % (where, o.getRoleName(), " / ".join(path) or describe(window)))
    return count


def check_table(window, table, where):
    found = {}
    for o in descendants(window):
        try:
            found.setdefault((o.getRoleName(), o.name), []).append(o)
        except Exception:
            pass
    for role, name, description in table:
        objs = found.get((role, name))
        if not objs:
            fail("%s: no %s named %r" % (where, role, name))
            continue
        if description is not None and not any(o.description == description for o in objs):
            fail("%s: %s %r describes itself as %r, expected %r"
                 % (where, role, name, objs[0].description, description))


def close(app, window, closers):
    """Closes `window` by one of its buttons, else by Escape."""
    for name in closers:
        button = find(window, "push button", name)
        if button is not None:
            do_action(button)
            break
    else:
        pyatspi.Registry.generateKeyboardEvent(0xFF1B, None, pyatspi.KEY_SYM)
    wait_for("%s to close" % describe(window), lambda: window not in windows(app), 10)


CLOSERS = ["OK", "Ok", "Abbrechen", "Schließen", "Schliessen", "Zurück", "Cancel", "Close"]


def visit(app, where, open_it, closers=CLOSERS, inside=None):
    """Opens a window, checks it, runs `inside` on it, closes it."""
    before = windows(app)
    open_it()
    window = new_window(app, before, where)
    time.sleep(0.3)  # let it fill in
    count = check_window(window, where)
    print("atspi walk: %s: %s, %d focusable controls" % (where, describe(window), count),
          flush=True)
    if inside:
        inside(window)
    if window in windows(app):
        close(app, window, closers)
    return window


def expect_message(app, where, trigger, text):
    """`trigger` opens a message box whose description holds `text`."""
    before = windows(app)
    trigger()
    box = new_window(app, before, where + " message box")
    time.sleep(0.3)
    check_window(box, where + " message box")
    if text not in (box.description or ""):
        fail("%s: the message box %s has the description %r, without %r"
             % (where, describe(box), box.description, text))
    else:
        print("atspi walk: %s: message box announced: %r" % (where, box.description), flush=True)
    close(app, box, ["OK"])


def start(path):
    process = subprocess.Popen([path])
    app = wait_for("%s on the accessibility bus" % path, lambda: app_of(process.pid))
    return process, app


def stop(process, name):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            fail(name + " did not end on SIGTERM")


def tarvo(path):
    process, app = start(path)
    try:
        main = wait_for("the tarvo main window",
                        lambda: next((w for w in windows(app) if find(w, "push button", "Menü")),
                                     None))
        # The start screen stays, hidden or not.
        for window in windows(app):
            if window != main:
                check_window(window, "tarvo " + describe(window))
        count = check_window(main, "tarvo main window")
        print("atspi walk: tarvo main window: %d focusable controls" % count, flush=True)
        check_table(main, TARVO_MAIN, "tarvo main window")

        # The worked gas example, so that every window has figures to show.
        def put(name, text):
            find(main, "text", name).queryEditableText().setTextContents(text)

        put("Zählerstand alt", "10000")
        put("Zählerstand neu", "11500")
        press(main, "push button", "Berechnen")
        total = find(main, "text", "Gesamtkosten brutto").queryText()
        try:
            wait_for("the gas costs", lambda: total.getText(0, -1).replace(".", ",") == "1437,25", 10)
        except Failure:
            raise Failure("the gas example came to %r, not 1437,25" % total.getText(0, -1))

        # The pop-up menu, and the windows behind its items (saving and loading
        # open Qt's file dialogs, the update check goes online).
        for item in ["Info", "Hilfe", "Zählernummer"]:
            visit(app, "tarvo menu", lambda: press(main, "push button", "Menü"),
                  inside=lambda menu, item=item: visit(app, "tarvo " + item,
                                                       lambda: press(menu, "menu item", item)))
        for button in ["Verbrauch", "Neue Abschlagszahlung berechnen", "Nebenkosten",
                       "Summe zwischenspeichern"]:
            visit(app, "tarvo " + button, lambda: press(main, "push button", button))

        put("Zählerstand alt", "abc")
        expect_message(app, "tarvo",
                       lambda: press(main, "push button", "Berechnen"),
                       "Ungültige Zahlenangaben!")
    finally:
        stop(process, "tarvo")


def zifrel(path):
    process, app = start(path)
    try:
        main = wait_for("the zifrel window",
                        lambda: next((w for w in windows(app) if find(w, "label", "Formel")),
                                     None))
        count = check_window(main, "zifrel window (German)")
        print("atspi walk: zifrel window: %d focusable controls" % count, flush=True)
        check_table(main, zifrel_main("de"), "zifrel window (German)")

        # English, through the language menu that the program keeps hidden,
        # and back.
        def language(item, menu_key, label):
            visit(app, "zifrel menu", lambda: press(main, "push button", menu_key),
                  inside=lambda menu: press(menu, "menu item", item))
            wait_for("the %s texts" % item, lambda: find(main, "label", label), 10)

        language("Englisch", "Menü", "Formula")
        check_window(main, "zifrel window (English)")
        check_table(main, zifrel_main("en"), "zifrel window (English)")
        help_window = visit(app, "zifrel help (English)", lambda: press(main, "push button", "Help"))
        if help_window.name != "Help":
            fail("zifrel help (English) is named %r, not 'Help'" % help_window.name)
        language("Deutsch", "Menu", "Formel")

        visit(app, "zifrel help", lambda: press(main, "push button", "Hilfe"))
        visit(app, "zifrel menu", lambda: press(main, "push button", "Menü"),
              inside=lambda menu: visit(app, "zifrel about",
                                        lambda: press(menu, "menu item", "Info")))
        # 100 and the VAT key open the VAT window; its key opens the choice.
        for key in ["1", "0", "0"]:
            press(main, "push button", key)
        def vat_window(vat):
            check_table(vat, [("text", "Netto", RESULT_DE), ("text", "Brutto", RESULT_DE)],
                        "zifrel VAT")
            visit(app, "zifrel amount choice", lambda: press(vat, "push button", "Kopieren"))

        visit(app, "zifrel VAT", lambda: press(main, "push button", "Umsatzsteuer aufschlagen"),
              inside=vat_window)
        visit(app, "zifrel menu", lambda: press(main, "push button", "Menü"),
              inside=lambda menu: visit(app, "zifrel save formula",
                                        lambda: press(menu, "menu item",
                                                      "Berechnung speichern")))
        expect_message(app, "zifrel",
                       lambda: press(main, "push button", "In die Zwischenablage kopieren"),
                       "Daten kopiert. Einfügen mit STRG+V")

    finally:
        stop(process, "zifrel")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    for name, run, path in (("tarvo", tarvo, sys.argv[1]), ("zifrel", zifrel, sys.argv[2])):
        print("atspi walk: " + name, flush=True)
        try:
            run(path)
        except Failure as e:
            fail("%s: %s" % (name, e))
    if errors:
        print("atspi walk: FAILED, %d problems" % len(errors), flush=True)
        return 1
    print("atspi walk: passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
