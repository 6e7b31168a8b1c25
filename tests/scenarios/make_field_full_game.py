#!/usr/bin/env python3
"""Writes field_full_game.scenario.jsonl: a fresh save played through the tutorial and the next two
levels to success, the way a player who watches the screen would play.

    tests/scenarios/make_field_full_game.py build/app/hoopsiege

The player taps coins twice a second, presses the start and next buttons, buys an upgrade whenever
one is affordable before a level starts, taps the tutorial's barrel at its step, taps every barrel
the spawner rolls in once it has rolled among the enemies (BARREL_DELAY seconds later), and picks the
best of the three cards offered each time (CARD_ORDER). The runs are deterministic, so the script is
built one decision at a time: run, find the first card offer or barrel not yet answered, answer it,
run again. A lost level is retried. Actions that found nothing to act on change nothing and are left
out of the written script. Run it again whenever the game's balance changes.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

CARD_ORDER = ["Bomb Ball", "Fire Ball", "Double Shot", "Triple Shot", "Twin Bombs", "Twin Flames", "Triple Bombs",
              "Triple Flames", "Ricochet", "Quick Release", "Quick Release II", "Bomb Rate", "Fire Rate", "Bomb Rate II",
              "Fire Rate II", "Bomb Power", "Fire Power", "Bomb Power II", "Fire Power II", "Power Shot", "Power Shot II",
              "Power Shot III"]
BARREL_DELAY = 7.5   # real seconds after a barrel appears: it has rolled to where new enemies walk
LIMIT = 2500.0       # real seconds the whole game may take
WINS = 3             # the tutorial and the next two levels


def routine(until):
    """The actions repeated every second, whatever happens on screen."""
    out = []
    t = 1.0
    while t < until:
        for b in ("HealthUpgrade", "DamageUpgrade", "RateUpgrade"):
            out.append((round(t, 3), {"do": "click", "button": b}))
        out.append((round(t + 0.02, 3), {"do": "click", "button": "StartButton"}))
        out.append((round(t + 0.1, 3), {"do": "tapObject", "kind": "coin"}))
        out.append((round(t + 0.6, 3), {"do": "tapObject", "kind": "coin"}))
        out.append((round(t + 0.9, 3), {"do": "click", "button": "NextButton"}))
        out.append((round(t + 0.92, 3), {"do": "click", "button": "RetryButton"}))
        t += 1.0
    return out


def run(sim, work, actions, seconds):
    actions = sorted(actions, key=lambda a: a[0])  # stable: equal times keep their order
    script = os.path.join(work, "script.jsonl")
    with open(script, "w") as f:
        for at, a in actions:
            f.write(json.dumps({"at": at, **a}) + "\n")
    save = os.path.join(work, "save")
    shutil.rmtree(save, ignore_errors=True)
    os.mkdir(save)
    trace = os.path.join(work, "trace.jsonl")
    subprocess.run([sim, "sim", "--save-dir", save, "--script", script, "--seconds", str(seconds), "--trace", trace],
                   check=True)
    with open(trace) as f:
        return actions, [json.loads(line) for line in f]


def wins(trace):
    return [e for e in trace if e["ev"] == "analytics" and e["call"] == "level_completed"]


def best_card(offer):
    names = [offer.get(f"card{i}") for i in range(3)]
    rank = [CARD_ORDER.index(n) if n in CARD_ORDER else len(CARD_ORDER) for n in names]
    return min((r, i) for i, r in enumerate(rank) if names[i] is not None)[1]


def build(sim, work):
    answers = []
    answered = set()
    horizon = 120.0
    while True:
        _, trace = run(sim, work, routine(LIMIT) + answers, min(LIMIT, horizon))
        if len(wins(trace)) >= WINS:
            return answers, wins(trace)[WINS - 1]["t"]
        todo = None
        for e in trace:
            key = (e["ev"], e["f"])
            if key in answered:
                continue
            if e["ev"] in ("cardsOffered", "barrel") or (
                    e["ev"] == "show" and e["name"] == "TutorialCanvas/BarrelTutorialPanel"):
                todo = e
                break
        if todo is None:
            if horizon >= LIMIT:
                sys.exit("the game was not won within the time limit")
            horizon += 120.0
            continue
        answered.add((todo["ev"], todo["f"]))
        horizon = max(horizon, todo["t"] + 90.0)
        if todo["ev"] == "cardsOffered":
            answers.append((round(todo["t"] + 0.3, 3), {"do": "click", "button": f"Card{best_card(todo)}"}))
        elif todo["ev"] == "barrel":
            answers.append((round(todo["t"] + BARREL_DELAY, 3), {"do": "tapObject", "kind": "barrel"}))
        else:
            answers.append((round(todo["t"] + 0.5, 3), {"do": "tapObject", "kind": "barrel"}))


def effective(actions, trace):
    """The actions that acted on something: a click that missed is traced as input then inputMissed,
    a tapObject that found nothing as inputMissed alone."""
    lines = [e for e in trace if e["ev"] in ("input", "inputMissed")]
    kept, i = [], 0
    for at, a in actions:
        e = lines[i]
        i += 1
        if a["do"] == "click":
            if i < len(lines) and lines[i]["ev"] == "inputMissed" and lines[i]["do"] == "click":
                i += 1
                continue
            kept.append((at, a))
        elif e["ev"] == "input":
            kept.append((at, a))
    return kept


CHECKS = [
    {"expect": {"ev": "analytics", "call": "level_started", "fields": "{\"level\":1}"}},
    {"expect": {"ev": "cardPicked"}},
    {"expect": {"ev": "show", "name": "TutorialCanvas/CoinTutorialPanel"}},
    {"expect": {"ev": "touch", "name": "Coin"}},
    {"expect": {"ev": "show", "name": "TutorialCanvas/BarrelTutorialPanel"}},
    {"expect": {"ev": "touch", "name": "Barrel"}},
    {"expect": {"ev": "store", "key": "level", "int": 1}},
    {"expect": {"ev": "analytics", "call": "level_completed"}},
    {"expect": {"ev": "input", "do": "click", "button": "NextButton"}},
    {"expect": {"ev": "analytics", "call": "level_started", "fields": "{\"level\":2}"}},
    {"expect": {"ev": "store", "key": "Damagelevel", "int": 1}},
    {"expect": {"ev": "gameState", "state": "PLAY"}},
    {"expect": {"ev": "touch", "name": "Coin"}},
    {"expect": {"ev": "cardPicked"}},
    {"expect": {"ev": "touch", "name": "Barrel"}},
    {"expect": {"ev": "label", "name": "HUD/WavePanel/WaveText", "text": "WAVE 10/10"}},
    {"expect": {"ev": "store", "key": "Damagelevel", "int": 0}},
    {"expect": {"ev": "store", "key": "level", "int": 2}},
    {"expect": {"ev": "analytics", "call": "level_completed"}},
    {"expect": {"ev": "analytics", "call": "level_started", "fields": "{\"level\":3}"}},
    {"expect": {"ev": "gameState", "state": "PLAY"}},
    {"expect": {"ev": "cardPicked"}},
    {"expect": {"ev": "touch", "name": "Barrel"}},
    {"expect": {"ev": "label", "name": "HUD/WavePanel/WaveText", "text": "WAVE 10/10"}},
    {"expect": {"ev": "store", "key": "level", "int": 3}},
    {"expect": {"ev": "analytics", "call": "level_completed"}},
    {"count": 3, "of": {"ev": "analytics", "call": "level_completed"}},
    {"count": 0, "of": {"ev": "analytics", "call": "level_failed"}},
    {"count": 0, "of": {"ev": "inputMissed"}},
    {"dump": {"level": 3, "gameState": "FINISH",
              "store": {"level": 3, "Damagelevel": 0, "Healthlevel": 0, "Ratelevel": 0}}},
]

HEADER = """\
# A fresh save plays the whole game headless: the tutorial level, then the next two levels, each to
# success, by tapping coins and barrels, picking skill cards and buying an upgrade before a level.
# After the third win the level index reads 3 and every upgrade is back at level 0 (a won level
# resets them). The actions are those of a player who sees the screen: every card is chosen from the
# three offered, every barrel is tapped once it has rolled in among the enemies; taps that found
# nothing are left out (they change nothing). Written by make_field_full_game.py."""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_field_full_game.py HOOPSIEGE_EXE")
    sim = sys.argv[1]
    work = tempfile.mkdtemp(prefix="hs-full-game-")
    answers, last_win = build(sim, work)
    actions, trace = run(sim, work, routine(LIMIT) + answers, LIMIT)
    actions = [a for a in actions if a[0] <= last_win]
    kept = effective(actions, trace)
    if any(e["ev"] == "analytics" and e["call"] == "level_failed" and e["t"] <= last_win for e in trace):
        print("note: a level was lost on the way; the check that none is lost will fail", file=sys.stderr)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "field_full_game.scenario.jsonl")
    with open(out, "w") as f:
        f.write(HEADER + "\n")
        f.write(json.dumps({"args": ["--seconds", str(round(last_win + 3))]}) + "\n")
        for at, a in kept:
            f.write(json.dumps({"at": at, **a}) + "\n")
        for c in CHECKS:
            f.write(json.dumps(c) + "\n")
    shutil.rmtree(work, ignore_errors=True)
    print(f"{out}: {len(kept)} actions, third win at {last_win:.1f} s")


if __name__ == "__main__":
    main()
