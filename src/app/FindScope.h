#pragma once

// Where find and replace searches (the values of the "AdvancedFindSearchScope" setting);
// separator and choose are the remaining items of the scope pop-up.
enum class FindScope : int {
    currentDocument = 0,
    allDocuments = 1,
    folder = 2,
    separator = 3,
    choose = 4,
};
