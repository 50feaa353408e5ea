#!/usr/bin/env python3
"""Writes a small corpus of document bodies as the company's earlier rich-text
box saved them: the generator group, the font and colour tables on lines of
their own, one paragraph a line opened by \\par, Chinese text as \\'hh escapes
of its GBK bytes, and the constructs that box used which the page has to read.

Usage: old_box_bodies.py DIR   writes DIR/<name>.rtf and DIR/manifest.json.
The manifest lists, per body, texts the page must show ("shown") and texts of
groups it must not show ("hidden").
"""

import json
import sys
from pathlib import Path


def esc(text):
    """Text as the box wrote it: ASCII as it stands, the rest as GBK escapes."""
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
        else:
            out.append(''.join("\\'%02x" % b for b in ch.encode('gbk')))
    return ''.join(out)


HEADER = ("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 "
          + esc('宋体') + ";}{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
          "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\r\n")
GENERATOR = "{\\*\\generator Riched20 5.50.99.2050;}"


def body(*lines):
    first, *rest = lines
    text = HEADER + GENERATOR + "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24 " + first + "\r\n"
    for line in rest:
        text += line + "\r\n"
    return text + "\\par }\r\n"


def row(cells, borders, define=True):
    words = ""
    if define:
        words = "\\trowd\\trgaph108\\trleft-108"
        if borders:
            words += "\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 "
        for k in range(len(cells)):
            if borders:
                words += "\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr\\brdrw10\\brdrs\\clbrdrb\\brdrw10\\brdrs"
            words += "\\cellx%d" % (2000 * (k + 1))
    return words + "\\pard\\intbl " + "\\cell ".join(esc(c) for c in cells) + "\\cell\\row"


BODIES = {
    # Characters whose trail byte is below A0.
    "low_trail_bytes": (
        body(esc("二〇一四年工作总结"), "\\par " + esc("经办人：王玥"), "\\par " + esc("昇祎珺瑄镕丂堃")),
        ["二〇一四年工作总结", "经办人：王玥", "昇祎珺瑄镕丂堃"], []),
    # The generator group alone in front of the title.
    "generator": (
        body("\\qc\\b " + esc("关于年终检查的通知") + "\\b0", "\\par\\pard " + esc("各部门：")),
        ["关于年终检查的通知", "各部门："], ["Riched20", "5.50.99.2050"]),
    # A pasted hyperlink: the instruction is hidden, the result shown, and
    # its underline and colour end with the field.
    "hyperlink": (
        body(esc("详见"),
             "\\par " + esc("通知见") + "{\\field{\\*\\fldinst{HYPERLINK \"http://hidden.example/notice\" }}"
             "{\\fldrslt{\\ul\\cf1 " + esc("公司网站") + "}}}\\f0\\fs24 " + esc("后文照常"),
             "\\par " + esc("下一段")),
        ["详见", "通知见公司网站后文照常", "下一段"], ["HYPERLINK", "hidden.example", "fldinst"]),
    # A character outside GBK, and typed backslash and braces.
    "unicode_and_symbols": (
        body(esc("金额") + "\\u8364?100",
             "\\par a\\\\b\\{c\\}d",
             "\\par\\b\\{" + esc("粗") + "\\}\\b0 x"),
        ["金额€100", "a\\b{c}d", "{粗}x"], ["?100"]),
    # Tabs in front of and inside a paragraph.
    "tabs": (
        body("\\tab " + esc("正文第一段"), "\\par " + esc("姓名") + "\\tab " + esc("职务")),
        ["\t正文第一段", "姓名\t职务"], []),
    # An attachment name under a Western font, its Chinese bytes as escapes.
    "western_font": (
        body(esc("附件："), "\\par\\f1 " + esc("附件清单.doc") + "\\f0 " + esc("（共两页）")),
        ["附件：", "附件清单.doc（共两页）"], []),
    # Tables with and without borders.
    "bordered_table": (
        body(esc("表一"), "\\par " + esc("下表："), row(["项目", "金额"], True), row(["二〇一四", "100"], True, False),
             "\\pard " + esc("表后")),
        ["表一", "下表：", "项目", "金额", "二〇一四", "100", "表后"], []),
    "borderless_table": (
        body(esc("表二"), row(["甲", "乙"], False), row(["丙", "丁"], False), "\\pard " + esc("表后")),
        ["表二", "甲", "乙", "丙", "丁", "表后"], []),
}


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    manifest = {}
    for name, (text, shown, hidden) in BODIES.items():
        (out / (name + ".rtf")).write_bytes(text.encode('ascii'))
        manifest[name] = {"shown": shown, "hidden": hidden}
    (out / "manifest.json").write_text(json.dumps(manifest, ensure_ascii=False), encoding='utf-8')


if __name__ == '__main__':
    main()
