#!/usr/bin/env python3
"""Writes the templates of the house ad screens (assets/templates/ads/): the interstitial and
the rewarded video, each portrait and landscape (the same elements, another layout), and the
parental gate. Run it after changing a layout; the JSON it writes is committed."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "templates", "ads")
LINE = "#3b2a4a"


def node(name, size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, components=(), children=(), active=True):
    n = {"name": name,
         "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": [0.5, 0.5],
                  "sizeDelta": list(size), "anchoredPosition": list(pos)},
         "components": list(components), "children": list(children)}
    if not active:
        n["active"] = False
    return n


def stretch(name, components=(), children=(), active=True):
    return node(name, (0, 0), (0, 0), (0, 0), (1, 1), components, children, active)


def image(sprite=None, color=None, raycast=False, preserve=False):
    f = {"raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    if color:
        f["color"] = color
    if preserve:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def text(value, size, color=LINE, align=1):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}}


def button():
    return {"type": "Button", "fields": {}}


def canvas(ref, order):
    return [{"type": "Canvas", "fields": {"sortingLayer": 0, "sortingOrder": order, "overrideSorting": True}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": list(ref), "matchWidthOrHeight": 1 if ref[0] > ref[1] else 0}}]


def info_bar(size, pos, name_size):
    w, h = size
    return node("InfoBar", size, pos, components=[image("ads/info_bar")], children=[
        node("Icon", (h - 50, h - 50), (-w / 2 + h / 2 + 10, 0), components=[image(None, "#ffffff", preserve=True)]),
        node("Name", (w - 2 * h - 260, h - 40), (-w / 2 + h + 20 + (w - 2 * h - 260) / 2, 0), components=[text("", name_size, align=0)]),
        node("Install", (300, 125), (w / 2 - 190, 0), components=[image("ads/button_install", raycast=True), button()]),
    ])


def ad_badge(pos, anchor):
    return node("AdBadge", (110, 70), pos, anchor, components=[image("ui/ad_badge")])


def info_button(pos, anchor):
    return node("Info", (90, 90), pos, anchor, components=[image("ads/info", raycast=True), button()])


def interstitial(portrait):
    ref = (1080, 1920) if portrait else (1920, 1080)
    if portrait:
        sample = node("BannerArea", (1000, 1100), (0, 160))
        bar = info_bar((1000, 220), (0, -720), 64)
    else:
        sample = node("BannerArea", (1560, 760), (0, 70))
        bar = info_bar((1300, 190), (0, -420), 64)
    sample["children"] = [node("Banner", (1000, 523), components=[
        image(None, "#ffffff", raycast=True), button(),
        {"type": "KeepRatio", "fields": {"sampleRect": "BannerArea", "mode": 1, "size": [1200, 628], "playAwake": True}}])]
    close = node("Close", (330, 110), (-190, -85), (1, 1), components=[image("ads/pill", raycast=True), button()], children=[
        node("CloseText", (200, 90), (-50, 0), components=[text("Close", 56, "#f8f9fb")]),
        node("CloseTime", (80, 90), (100, 0), components=[text("5", 70, "#f4c542")]),
        node("Check", (80, 80), (100, 0), components=[image("ads/check")], active=False),
    ])
    name = "Interstitials ads portrait" if portrait else "Interstitials ads landscape"
    fmt = {"type": "InterstitialsAdsFormat", "fields": {
        "inforBtn": "Info", "iconImage": "InfoBar/Icon", "nameText": "InfoBar/Name", "bannerImage": "BannerArea/Banner",
        "downloadBtn": "InfoBar/Install", "closeBtn": "Close", "closeText": "Close/CloseText", "closeTimeText": "Close/CloseTime",
        "checkMarkCloseObj": "Close/Check", "closeTextColor": "#8a8fa3"}}
    root = node(name, ref, components=canvas(ref, 2000) + [fmt], children=[
        stretch("Dim", [image("ui/black", "#264653f2", raycast=True)]), sample, bar, close,
        ad_badge((95, -75), (0, 1)), info_button((220, -75), (0, 1))])
    return name, root


def reward(portrait):
    ref = (1080, 1920) if portrait else (1920, 1080)
    if portrait:
        area = node("VideoArea", (1040, 1240), (0, 140), components=[image("ads/video_frame")])
        bar = info_bar((1000, 220), (0, -760), 64)
    else:
        area = node("VideoArea", (1500, 790), (0, 60), components=[image("ads/video_frame")])
        bar = info_bar((1300, 170), (0, -440), 60)
    area["children"] = [
        node("Video", (1500, 790), components=[
            {"type": "VideoImage", "fields": {"raycastTarget": True}}, {"type": "VideoPlayer", "fields": {}}, button(),
            {"type": "KeepRatio", "fields": {"sampleRect": "VideoArea", "mode": 1, "size": [16, 9]}}]),
        node("EndCard", (1500, 790), components=[
            image(None, "#ffffff", raycast=True),
            {"type": "KeepRatio", "fields": {"sampleRect": "VideoArea", "mode": 1, "size": [1200, 628], "playAwake": True}}],
             active=False),
    ]
    cover = node("CloseCover", (530, 95), (300, -80), (0, 1), components=[image("ads/pill")], children=[
        node("RemainText", (500, 80), (0, 0), components=[text("30 Seconds Remaining", 38, "#f8f9fb")]),
        node("RewardText", (380, 80), (0, 0), components=[text("Reward earned!", 40, "#f4c542")], active=False),
    ])
    close = node("CloseX", (120, 120), (-95, -80), (1, 1), components=[image("ads/close_x", raycast=True), button()])
    popup = stretch("StopPopup", [image("ui/black", "#000000a8", raycast=True),
                                  {"type": "StopRewardAdsPopup", "fields": {"resumeBtn": "StopPopup/Card/Resume", "stopBtn": "StopPopup/Card/Stop"}}], [
        node("Card", (820, 520), components=[image("ui/panel_board", raycast=True)], children=[
            node("Question", (700, 140), (0, 130), components=[text("Stop the video? No gift then.", 52)]),
            node("Resume", (200, 200), (-150, -90), components=[image("ui/button_play", raycast=True), button()]),
            node("Stop", (200, 200), (150, -90), components=[image("ui/button_no", raycast=True), button()]),
        ])], active=False)
    name = "Video reward ads portrait" if portrait else "Video reward ads landscape"
    fmt = {"type": "VideoRewardAdsFormat", "fields": {
        "inforBtn": "Info", "iconImage": "InfoBar/Icon", "nameText": "InfoBar/Name",
        "bannerVideo_KeepRatio": "VideoArea/Video", "bannerVideo_VideoPlayer": "VideoArea/Video",
        "bannerImage_KeepRatio": "VideoArea/EndCard", "bannerImage_Image": "VideoArea/EndCard",
        "downloadBtn": "InfoBar/Install", "closeBtn": "CloseX", "close_Cover": "CloseCover",
        "close_RemainText": "CloseCover/RemainText", "close_RewardText": "CloseCover/RewardText",
        "close_XIcon": "CloseX", "stopAdsPopup": "StopPopup", "remainSize": [530, 95], "rewardSize": [400, 95]}}
    root = node(name, ref, components=canvas(ref, 2000) + [fmt], children=[
        stretch("Dim", [image("ui/black", "#264653f2", raycast=True)]), area, bar, cover, close,
        ad_badge((95, -185), (0, 1)), info_button((220, -185), (0, 1)), popup])
    return name, root


def gate():
    keys = []
    layout = [1, 2, 3, 4, 5, 6, 7, 8, 9, None, 0, None]
    for i, d in enumerate(layout):
        if d is None:
            continue
        col, row = i % 3, i // 3
        keys.append(node(f"Key{d}", (130, 130), (-160 + col * 160, 215 - row * 150), components=[image("ads/key", raycast=True), button()],
                         children=[node("Digit", (140, 140), components=[text(str(d), 90)])]))
    keys.sort(key=lambda k: int(k["name"][3:]))
    card = node("Card", (1200, 900), components=[image("ui/panel_board", raycast=True)], children=[
        node("Lock", (96, 110), (-500, -180), components=[image("ads/lock_adult")]),
        node("Question", (560, 140), (-270, 180), components=[text("3 \u00d7 3 = ?", 96)]),
        node("Answer", (360, 130), (-270, 20), components=[image("ads/pill")], children=[
            node("Digits", (340, 120), components=[text("", 90, "#f8f9fb")])]),
        node("Hint", (440, 120), (-210, -180), components=[text("For grown-ups", 56, "#1d6b52")]),
        node("Keys", (500, 640), (280, -40), children=keys),
        node("Close", (120, 120), (540, 390), components=[image("ads/close_x", raycast=True), button()]),
    ])
    name = "Parental gate"
    root = node(name, (1920, 1080), components=canvas((1920, 1080), 3000) + [
        {"type": "ParentalGate", "fields": {"question": "Card/Question", "answerText": "Card/Answer/Digits",
                                            "keys": [f"Card/Keys/Key{d}" for d in range(10)], "closeBtn": "Card/Close"}}],
        children=[stretch("Dim", [image("ui/black", "#000000b0", raycast=True)]), card], active=False)
    return name, root


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, root in [interstitial(False), interstitial(True), reward(False), reward(True), gate()]:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(root, f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
