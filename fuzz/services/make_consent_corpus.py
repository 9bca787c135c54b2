#!/usr/bin/env python3
"""Writes the seed corpora of the consent-string and page-message fuzz targets: stored
consent strings of each kind of choice and the shapes a broken one takes, and the privacy
page's messages (each request, bare and with arguments, and the wrong ones)."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
TESTED = [140] + list(range(152, 162)) + [177, 178] + list(range(180, 186))
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"


def bits(length, ones=(), tested=False, clear=None):
    b = ["0"] * length
    for i in (TESTED if tested else []):
        b[i] = "1"
    for i in ones:
        b[i] = "1"
    if clear is not None:
        b[clear] = "0"
    return "".join(b)


def encode(text, tail=".YAAAAAAAAAAA"):
    """URL-safe Base64 without padding, whole bytes, then a further segment."""
    text += "0" * ((8 - len(text) % 8) % 8)
    out = ""
    for i in range(0, len(text), 6):
        out += ALPHABET[int(text[i:i + 6].ljust(6, "0"), 2)]
    return out + tail


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def tcf():
    write("tcf", "continue.txt", encode(bits(256, [107])))
    write("tcf", "accept_all.txt", encode(bits(256, tested=True)))
    write("tcf", "accept_all_kind3.txt", encode(bits(186, [106, 107], tested=True), ""))
    write("tcf", "confirm_157.txt", encode(bits(256, [106], tested=True, clear=157)))
    write("tcf", "bit_179_clear.txt", encode(bits(256, tested=True, clear=179)))
    write("tcf", "ends_before_kind.txt", encode(bits(100)))
    write("tcf", "ends_before_tested.txt", encode(bits(186, tested=True))[:28])
    write("tcf", "not_base64.txt", "CP$AAAAPqAAAAA")
    write("tcf", "padding_inside.txt", "CP=AAAAA")
    write("tcf", "lone_character.txt", "CPAAAAAPq")
    write("tcf", "no_core.txt", ".YAAAAAAAAAAA")
    write("tcf", "plain_base64.txt", "+/8=")


def record(selector, data=b""):
    data = data if isinstance(data, bytes) else data.encode()
    return bytes([selector, len(data)]) + data


def page():
    # Selector: method in the low two bits (OnJsCall, OpenWebSate, DeletePlayerData,
    # OpenEmail), bit 2 an argument, bits 3-4 the receiver; 0xF0 and up a named method.
    write("page", "delete.bin", record(4, "DeletePlayerData?x"))
    write("page", "email_bare.bin", record(4, "OpenEmail"))
    write("page", "email_args.bin", record(4, "OpenEmail?a?b=c") + record(4, "OpenEmail?"))
    write("page", "wrong.bin", record(4, "?DeletePlayerData") + record(4, "FormatDisk?all") +
          record(4, "") + record(0) + record(4, "openemail"))
    write("page", "direct.bin", record(5, "state") + record(6, "y") + record(3))
    write("page", "elsewhere.bin", record(4 | 16, "OpenEmail") + record(6 | 24, "x"))
    write("page", "named.bin", record(0xF0, "Start") + record(0xF0, "OnJsCall"))
    write("page", "long.bin", record(4, "DeletePlayerData?" + "x" * 238))


if __name__ == "__main__":
    tcf()
    page()
