#pragma once

// Items of a document window's split view, in order.
enum class SplitViewItems : int {
    documents = 0,
    text = 1,
};
