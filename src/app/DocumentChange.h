#pragma once

// What changed about a document, as passed to every sidebar and tab strip.
enum class DocumentChange : int {
    add = 0,
    remove = 1,
    rename = 2,
    icon = 3,
    toolTip = 4,
};
