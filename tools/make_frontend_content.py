#!/usr/bin/env python3
"""Writes the front end's data: the boot scene, the menu scene, the store characters' templates
(bodies, own hats, shop hats, glasses), the store environment and their materials.

Usage: tools/make_frontend_content.py [CONTENT_DIR]   (default: content)
The scenes repeat one widget pattern dozens of times (ten level buttons, six store entries of
fifteen objects each), so they are generated here and the output is committed.
"""
import os

# SKINS, CLICK and image are also read by tools/make_mission_content.py through this module.
from frontend_characters import (ENTRIES, SKINS, write_characters, write_cosmetics, write_environment,
                                 write_materials)
from frontend_widgets import (CLICK, CONTENT, DIM, LEFT, RIGHT, TOP_LEFT, button, call, canvas_component,
                              icon_button, image, label, menu_navigation, obj, panel, rect, shape, sounds,
                              write)

MENU = "Menu"  # the object carrying MenuSystem, LevelSystem, StoreManager and the social behaviours


# ---------------------------------------------------------------- boot scene


def write_boot():
    accept = call("Boot:startLoading", "OnAccept")
    policy = call("Boot:startLoading", "OnClickprivecy")
    privacy = panel("PrivacyPanel", [
        panel("Box", [
            label("Title", "Privacy terms", (0, 140), (700, 60), 40, bold=True),
            label("Body", "We keep your progress on this device only. Read our privacy policy\n"
                          "to learn what the game stores and why.", (0, 40), (760, 120), 24),
            button("Policy", "Privacy policy", (-150, -110), [policy], sprite="button_blue"),
            button("Accept", "Accept", (150, -110), [accept], sprite="button_green"),
        ], active=True, sprite="panel", stretch=False, size=(860, 420)),
    ], active=False, sprite=None, backdrop=DIM)
    canvas = obj("Canvas", [canvas_component()], [
        panel("Background", [], active=True),
        label("Title", "CITY BRAWL", (0, 160), (900, 120), 72, color="#FFC828", bold=True),
        obj("LoadingBar", [rect((600, 32))], [
            obj("Back", [rect((600, 32), stretch=True), image("bar_back", raycast=False)]),
            obj("Fill", [rect((600, 32), stretch=True),
                         image("bar_fill", raycast=False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
        ], position=[0, -160, 0]),
        privacy,
    ])
    scene = {"objects": [
        obj("Camera", [{"type": "Camera", "backgroundColor": "#101828"}, {"type": "AudioListener"}], tag="MainCamera",
            position=[0, 1, -10]),
        canvas,
        obj("Boot", [{"type": "startLoading", "loadingBar": "Canvas/LoadingBar/Fill:Image",
                      "PrivacyPanel": "Canvas/PrivacyPanel"}]),
        sounds(),
    ] + menu_navigation(["Canvas/PrivacyPanel/Box/Accept"])}
    write("scenes/Boot.json", scene, "The boot screen: a loading bar, then the privacy terms, then the menu.")


# ---------------------------------------------------------------- menu scene

STAGE_X = 100  # the store stage stands far from the menu camera's view
PRICES = [0, 500, 1000, 2000, 3500, 5000]
NAMES = ["Street Kid", "Blue Bolt", "Green Guard", "Gold Rush", "Purple Storm", "Shadow"]


def menu(op, arg=None):
    return call(MENU + ":MenuSystem", op, arg)


def levels(op, arg=None):
    return call(MENU + ":LevelSystem", op, arg)


def store(op, arg=None):
    return call("StoreElements:StoreSystem", op, arg)


def close_button(calls, pos, name="Close", scale=1.0):
    b = icon_button(name, "close", pos, calls, size=72)
    b["scale"] = [scale, scale, 1]
    return b


def animated_panel(name, title, body, buttons, close_calls, active=False):
    """A panel that opens through OnAnimation: its box (BG) pops to 0.8 and wobbles, the close button grows last."""
    box = panel("BG", [label("Title", title, (0, 150), (800, 70), 44, bold=True)] + body + buttons +
                [close_button(close_calls, (400, 190), name="Cross", scale=0.0)],
                active=True, sprite="panel", stretch=False, size=(980, 500))
    box["scale"] = [0.5, 0.5, 1]
    p = panel(name, [box], active=active, sprite=None, backdrop=DIM)
    p["components"].append({"type": "OnAnimation", "Panel": "Canvas/" + name, "BG": "Canvas/%s/BG" % name,
                            "cross": "Canvas/%s/BG/Cross" % name})
    return p


def main_panel():
    social = call(MENU + ":InAppControler", "OnClickFaceBook"), call(MENU + ":InAppControler", "OnClickTwitter")
    left, right = 130, -150  # from the screen's left and right edges
    return panel("MenuPanel", [
        label("Welcome", "Welcome to the city!", (0, -420), (560, 70), 36, color="#FFC828", bold=True),
        label("Title", "CITY BRAWL", (0, 230), (640, 110), 72, color="#FFC828", bold=True),
        button("Play", "PLAY", (0, -60), [menu("OnclickPlay")], size=(320, 96), sprite="button_green", font=40),
        button("Settings", "Settings", (left, 140), [menu("OnClickSetting"),
                                                     call("Canvas/SettingPanel:OnAnimation", "OnPanelClick")],
               anchor=LEFT),
        button("RateUs", "Rate us", (left, 70), [menu("OnClickRateUs")], anchor=LEFT),
        button("MoreGames", "More games", (left, 0), [menu("OnClickMoreGames")], anchor=LEFT),
        button("OtherGame", "Street Racer", (left, -70), [menu("OnClickOtherGame")], anchor=LEFT),
        button("Privacy", "Privacy", (left, -140), [menu("OnClickPrivecyB")], sprite="button_blue", anchor=LEFT),
        button("Feedback", "Feedback", (left, -210), [call("Canvas/FeedBackPanel:OnAnimation", "OnPanelClick")],
               sprite="button_blue", anchor=LEFT),
        button("Quit", "Quit", (left, -280), [menu("ShowQuit")], sprite="button_blue", anchor=LEFT),
        button("Facebook", "Like us +1000", (right, 110), [social[0]], sprite="button_blue", size=(260, 64),
               font=24, anchor=RIGHT),
        button("Twitter", "Follow us +1000", (right, 40), [social[1]], sprite="button_blue", size=(260, 64),
               font=24, anchor=RIGHT),
        button("ShareReward", "Share +500", (right, -30), [call(MENU + ":InAppControler", "OnClickShareApp"),
                                                           call(MENU + ":ShareAppLink", "shareText")],
               size=(260, 64), font=24, anchor=RIGHT),
        button("DailyReward", "Daily reward +200", (right, -100), [call(MENU + ":StoreManager", "DailyReward")],
               sprite="button_green", size=(260, 64), font=21, anchor=RIGHT),
        # The way into the mission menu, through its loading scene.
        button("Missions", "Missions", (right, -170), [call(MENU + ":SceneLink", "LoadLinkedScene")],
               size=(260, 64), anchor=RIGHT),
        # The main panel's own coin counter; the store shows its own, so only one is ever on screen.
        obj("CashBar", [rect((280, 64), anchor=(1, 1), pivot=(1, 1))], [
            obj("Coin", [rect((56, 56)), image("coin", raycast=False)], position=[-110, 0, 0]),
            label("Amount", "0", (40, 0), (200, 56), 34, align="MiddleLeft", bold=True),
        ], position=[-20, -20, 0]),
    ], active=True, comps=[{"type": "TextAnim", "MyText": "Canvas/MenuPanel/Welcome"}])


def level_selection_panel():
    level_buttons = [label("Title", "Career", (0, 150), (600, 60), 40, bold=True)]
    for n in range(1, 11):
        col, row = (n - 1) % 5, (n - 1) // 5
        level_buttons.append(button("Level%d" % n, str(n), (-320 + col * 160, 50 - row * 130),
                                    [levels("onClickLevel", n)], size=(120, 110), font=40,
                                    interactable=(n == 1)))
    mode1 = panel("Mode1", [
        obj("Levels", [rect((900, 380))], level_buttons, position=[0, 40, 0]),
        button("Back", "Back", (-300, -280), [levels("OnClickLevelsBack")], sprite="button_blue"),
        dict(button("Continue", "Continue", (300, -280), [levels("OnClickNext")], sprite="button_green",
                    active=False), scale=[0.85, 0.85, 1]),
    ], comps=[{"type": "ButtonAnimation", "OfferBtn": "Canvas/LevelSelectionPanel/Mode1/Continue"}])

    def coming(name, title):
        return panel(name, [label("Title", title, (0, 80), (800, 70), 44, bold=True),
                            label("Body", "Coming soon", (0, 0), (800, 60), 30),
                            button("Back", "Back", (0, -200), [levels("OnClickLevelsBack")], sprite="button_blue")])
    chooser = panel("Modes", [
        label("Title", "Choose a mode", (0, 220), (800, 80), 48, bold=True),
        button("Career", "Career", (-345, 40), [levels("OnClickMode1"),
                                                call("Canvas/LevelSelectionPanel/Mode1:ButtonAnimation", "OnButttonAnim")],
               size=(210, 140), font=30, sprite="button_green"),
        button("Mode2", "Survival", (-115, 40), [levels("OnClickMode2")], size=(210, 140), font=30),
        button("Mode3", "Chase", (115, 40), [levels("OnClickMode3")], size=(210, 140), font=30),
        button("OpenWorld", "Open world", (345, 40), [levels("OnClickOpenWorld")], size=(210, 140), font=28,
               sprite="button_blue"),
        button("Back", "Back", (0, -220), [levels("onClickBack")], sprite="button_blue"),
    ], active=True, sprite=None)
    return panel("LevelSelectionPanel", [chooser, mode1, coming("Mode2", "Survival"), coming("Mode3", "Chase")])


def setting_panel():
    return animated_panel("SettingPanel", "Settings", [
        label("SoundLabel", "Sound", (-150, 70), (200, 40), 28),
        label("MusicLabel", "Music", (150, 70), (200, 40), 28),
    ], [
        icon_button("Sound", "sound_on", (-150, -30), [menu("OnClickSound")], size=120),
        icon_button("Music", "music_on", (150, -30), [menu("OnClicMusic")], size=120),
    ], [menu("OnSettingClose")])


def store_panel():
    entries = []
    for i in range(ENTRIES):
        entries.append(button("Pick%d" % i, str(i + 1), (-300 + i * 120, -200), [store("Bike%d" % (i + 1))],
                              size=(100, 70), font=30))
    props = [obj("Props%d" % i, [rect((300, 90))], [
        label("Name", NAMES[i], (0, 20), (300, 40), 30, bold=True),
        label("Price", "Price %d" % PRICES[i] if PRICES[i] else "Free", (0, -20), (300, 36), 24, color="#FFC828"),
    ], position=[0, 0, 0], active=(i == 0)) for i in range(ENTRIES)]
    return panel("StorePanel", [
        label("Title", "Choose your hero", (0, 310), (520, 70), 40, bold=True),
        obj("Cash", [rect((300, 60), anchor=TOP_LEFT)], [obj("Coin", [rect((56, 56)), image("coin", raycast=False)],
                                                             position=[-110, 0, 0]),
                                                         label("Amount", "0", (40, 0), (220, 56), 34,
                                                               align="MiddleLeft", bold=True)],
            position=[170, -50, 0]),
        obj("Properties", [rect((300, 200), anchor=RIGHT)], props, position=[-190, 150, 0]),
        label("CarPrice", "Ready", (-190, 60), (300, 50), 34, color="#FFC828", bold=True, anchor=RIGHT),
        icon_button("Prev", "prev", (-410, -200), [store("PrevCar")], size=80),
        icon_button("Next", "next", (410, -200), [store("NextCar")], size=80),
        button("Buy", "Buy", (-190, -30), [store("PurchaseCar")], sprite="button_green", active=False, anchor=RIGHT),
        button("Select", "Select", (-190, -110), [store("SelectedCar")], sprite="button_green", anchor=RIGHT),
        button("Hats", "Hats", (130, 150), [menu("OnHatsClick")], anchor=LEFT),
        button("Glasses", "Glasses", (130, 70), [menu("OnShadesClick")], anchor=LEFT),
        button("Reset", "No hat, no glasses", (150, -10), [store("OnReset")], size=(260, 64), font=22, anchor=LEFT),
        button("Back", "Back", (130, -290), [store("OnClickBack")], sprite="button_blue", anchor=LEFT),
        panel("NotEnoughCash", [label("Text", "Not enough cash", (0, 20), (500, 60), 34, bold=True),
                                button("Ok", "OK", (0, -60), [store("HideNoEnoughCash")])],
              sprite="panel", stretch=False, size=(560, 220)),
    ] + entries, sprite=None)


def chooser_panel(name, title, ops, close_op):
    captions = ["1", "2", "3", "4", "None"]
    buttons = [button("Item%d" % k, captions[k], (-360 + k * 180, -20), [store(op)], size=(150, 110), font=30)
               for k, op in enumerate(ops)]
    return panel(name, [label("Title", title, (0, 90), (600, 60), 40, bold=True)] + buttons +
                 [close_button([menu(close_op)], (400, 110))],
                 sprite="panel", stretch=False, size=(900, 300), pos=(0, -180))


def simple_panels():
    quit_panel = panel("QuitPanel", [
        label("Title", "Quit the game?", (0, 80), (800, 80), 48, bold=True),
        button("Yes", "Yes", (-160, -60), [menu("OnClickYES")]),
        button("No", "No", (160, -60), [menu("OnClickNO")], sprite="button_green"),
    ])
    loading = panel("LoadingPanel", [
        label("Title", "Loading...", (0, 60), (800, 80), 48, bold=True),
        obj("Bar", [rect((600, 32))], [
            obj("Back", [rect((600, 32), stretch=True), image("bar_back", raycast=False)]),
            obj("Fill", [rect((600, 32), stretch=True),
                         image("bar_fill", raycast=False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
        ], position=[0, -40, 0]),
        label("Percent", "0%", (0, -100), (200, 50), 30),
    ], comps=[{"type": "Loading", "loadingBar": "Canvas/LoadingPanel/Bar/Fill:Image",
               "loadingText": "Canvas/LoadingPanel/Percent:Text"}])
    privacy = panel("PrivecyPanel", [panel("Box", [
        label("Title", "Privacy", (0, 140), (700, 60), 40, bold=True),
        label("Body", "Your progress stays on this device.", (0, 40), (760, 80), 26),
        button("Policy", "Privacy policy", (0, -100), [menu("OnClickprivecy")], sprite="button_blue"),
        close_button([menu("cross")], (390, 170)),
    ], active=True, sprite="panel", stretch=False, size=(860, 420))], sprite=None, backdrop=DIM)
    feedback = animated_panel("FeedBackPanel", "Enjoying the city?", [
        label("Body", "Tell us with a rating!", (0, 40), (760, 60), 28)],
        [button("Rate", "Rate us", (0, -80), [menu("OnClickRateUs")], sprite="button_green")],
        [menu("OnFeedBackClose")])
    dialogue = panel("DialoguePanel", [label("Text", "", (0, 0), (520, 80), 34, bold=True)],
                     sprite="panel", stretch=False, size=(560, 140), pos=(0, 200))
    return [quit_panel, loading, privacy, feedback, dialogue]


def store_stage():
    chars = []
    for i in range(ENTRIES):
        chars.append({"template": "StoreCharacter%d" % i, "name": "Character%d" % i, "active": i == 0,
                      "rotation": [0, 0, 0]})
    cars = []
    for i in range(ENTRIES):
        base = "StoreElements/Characters/Character%d" % i
        entry = {"CarName": NAMES[i], "Car": base, "CarProperties": "Canvas/StorePanel/Properties/Props%d" % i,
                 "carPrice": PRICES[i], "OriginalHat": base + "/Head/OriginalHat",
                 "Lock": base + "/LockMark"}
        for k in range(1, 5):
            entry["Shades%d" % k] = base + "/Head/Shades%d" % k
            entry["Hat%d" % k] = base + "/Head/Hat%d" % k
        cars.append(entry)
    return obj("StoreElements", [
        {"type": "StoreSystem", "CarPrice": "Canvas/StorePanel/CarPrice:Text", "myCars": cars,
         "buy": "Canvas/StorePanel/Buy:Button", "select": "Canvas/StorePanel/Select:Button",
         "TotalCash": "Canvas/StorePanel/Cash/Amount:Text", "notEnoughCash": "Canvas/StorePanel/NotEnoughCash"},
        {"type": "EvrLoader", "Environment": "template:StoreEnvironment"},
    ], [
        obj("StoreCamera", [{"type": "Camera", "depth": 0, "fieldOfView": 40, "backgroundColor": "#18223A"}],
            position=[0, 1.4, -5.5], rotation=[4, 0, 0]),
        obj("Characters", children=chars, position=[0.2, 0, 0], rotation=[0, 15, 0]),
    ], position=[STAGE_X, 0, 0], active=False)


def write_menu():
    canvas = obj("Canvas", [canvas_component()], [
        main_panel(),
        level_selection_panel(),
        setting_panel(),
        store_panel(),
        chooser_panel("HatsPanel", "Hats", ["OnClickHat1", "OnClickHat2", "OnClickHat3", "OnClickHat4", "NoneHat"],
                      "OnHatsCross"),
        chooser_panel("Shadespanel", "Glasses", ["OnClickOne", "OnClickTwo", "OnClickThree", "OnClickFour",
                                                 "NoneGlass"], "OnShadesCross"),
    ] + simple_panels())
    p = "Canvas/"
    menu_components = [
        {"type": "MenuSystem", "MainCamera": "MainCamera:Camera", "MenuPanel": p + "MenuPanel",
         "LevelSelectionPanel": p + "LevelSelectionPanel", "QuitPanel": p + "QuitPanel",
         "LoadingPanel": p + "LoadingPanel", "StorePanel": p + "StorePanel", "SettingPanel": p + "SettingPanel",
         "PrivecyPanel": p + "PrivecyPanel", "FeedBackPanel": p + "FeedBackPanel", "HatsPanel": p + "HatsPanel",
         "Shadespanel": p + "Shadespanel", "TotalCash": p + "MenuPanel/CashBar/Amount:Text",
         "TotalCash2": p + "StorePanel/Cash/Amount:Text",
         "Soundbtn": p + "SettingPanel/BG/Sound:Image", "Musicdbtn": p + "SettingPanel/BG/Music:Image",
         "SoundOnOff": ["sprite:frontend/sound_on", "sprite:frontend/sound_off"],
         "MusicOnOff": ["sprite:frontend/music_on", "sprite:frontend/music_off"],
         "StoreElements": "StoreElements"},
        {"type": "LevelSystem", "LevelsButton1": p + "LevelSelectionPanel/Mode1/Levels",
         "Mode1": p + "LevelSelectionPanel/Mode1", "Mode2": p + "LevelSelectionPanel/Mode2",
         "Mode3": p + "LevelSelectionPanel/Mode3", "Modespanle": p + "LevelSelectionPanel/Modes",
         "OpenWorldButton": p + "LevelSelectionPanel/Modes/OpenWorld:Button"},
        # The store list runs without entries here: the character store sells the heroes, and the
        # list keeps the starting cash, the daily reward and the message panel.
        {"type": "StoreManager", "TotalCash": p + "MenuPanel/CashBar/Amount:Text", "_DialoguePanel": p + "DialoguePanel",
         "dailyRewardButton": p + "MenuPanel/DailyReward:Button",
         "dailyRewardLabel": p + "MenuPanel/DailyReward/Label:Text",
         "BuyImage": "sprite:frontend/buy", "NextImage": "sprite:frontend/next", "StoreElements": []},
        {"type": "InAppControler"},
        {"type": "ShareAppLink"},
        {"type": "SceneLink", "sceneName": "LoadingScene"},
    ]
    scene = {"objects": [
        obj("GData", [{"type": "GData"}]),
        obj("GameManager", [{"type": "GameManager"}]),
        obj("MainCamera", [{"type": "Camera", "depth": 1, "backgroundColor": "#182848"}, {"type": "AudioListener"}],
            tag="MainCamera", position=[0, 1, -10]),
        obj(MENU, menu_components),
        store_stage(),
        canvas,
        sounds(),
    ] + menu_navigation([
        "Canvas/MenuPanel/Play", "Canvas/StorePanel/Select", "Canvas/LevelSelectionPanel/Modes/Career",
        "Canvas/LevelSelectionPanel/Mode1/Continue", "Canvas/QuitPanel/No", "Canvas/StorePanel/NotEnoughCash/Ok",
    ])}
    write("scenes/MenuScene.json", scene, "The menu scene: main menu, settings, store, level selection.")


if __name__ == "__main__":
    write_materials()
    write_cosmetics()
    write_characters()
    write_environment()
    write_boot()
    write_menu()
    print("front-end content written under " + os.path.normpath(CONTENT))
