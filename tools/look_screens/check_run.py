#!/usr/bin/env python3
"""check_run.py USER_DATA creator|workshop: what an input-script run of a look screen left behind.

creator: the confirmed look (confirmed.json) is the look saved under the latest label, and the
creator never set the workshop's look. workshop: the look was saved as the workshop's look and the
named look it made was deleted again."""
import json
import sys

user, screen = sys.argv[1], sys.argv[2]
doc = json.load(open(f"{user}/framework/vellmar_appearance_presets.json"))["data"]
if screen == "creator":
    confirmed = json.load(open(f"{user}/confirmed.json"))
    latest = doc["latest"]
    assert latest, "no look was saved"
    assert doc["looks"][latest] == confirmed, (doc["looks"][latest], confirmed)
    assert doc["workshop"] == {}, "the creator set the workshop's look"
else:
    assert doc["workshop"], "the workshop's look was not saved"
    assert doc["looks"] == {}, f"the saved look was not deleted: {doc['looks']}"
print("ok", screen)
