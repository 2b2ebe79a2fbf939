#pragma once

// The three switches of find and replace, read from the settings each time they are needed.
struct FindOptions {
    bool ignoreCase = true;
    bool regularExpression = false;
    bool onlyInSelection = false;

    static FindOptions fromDefaults();
};
