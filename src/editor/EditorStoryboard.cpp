/*
 * Fills a storyboard with two kinds of entry: controller identifiers mapped to factories, and
 * segue identifiers mapped to a way of showing and a destination identifier. The two meet only
 * through the identifier strings, so a segue can name a destination whose factory is registered
 * elsewhere.
 */
#include "editor/EditorStoryboard.h"

#include "app/AppConst.h"
#include "editor/GoToLineViewController.h"
#include "editor/HexViewController.h"
#include "editor/InfoViewController.h"
#include "editor/PathViewController.h"
#include "editor/StatusViewController.h"
#include "editor/TextViewController.h"
#include "platform/ui/Storyboard.h"

namespace Editor {

void registerEditorControllers(Storyboard &storyboard) {
    // The factories capture nothing and make a new controller on each call, handed over in a
    // unique_ptr.
    storyboard.registerController(Const::Storyboard::text,
                                  [] { return std::make_unique<TextViewController>(); });
    storyboard.registerController(Const::Storyboard::path,
                                  [] { return std::make_unique<PathViewController>(); });
    storyboard.registerController(Const::Storyboard::status,
                                  [] { return std::make_unique<StatusViewController>(); });
    storyboard.registerController(Destination::info, [] { return std::make_unique<InfoViewController>(); });
    storyboard.registerController(Destination::hex, [] { return std::make_unique<HexViewController>(); });
    storyboard.registerController(Destination::goToLine,
                                  [] { return std::make_unique<GoToLineViewController>(); });
    using Segue = TextViewController::SegueIdentifier;
    using Kind = Storyboard::SegueKind;
    // The destinations with Kind::show get no factory in this function: their window controllers
    // come from other subsystems under the same identifiers. `destination` refers to
    // namespace-scope strings, which outlive this local table.
    const struct {
        Segue segue;
        Kind kind;
        const QString &destination;
    } segues[] = {
        {Segue::quickLookSegue, Kind::show, Destination::quickLook},
        {Segue::hexSegue, Kind::sheet, Destination::hex},
        {Segue::infoSegue, Kind::popover, Destination::info},
        {Segue::extraSegue, Kind::show, Destination::extra},
        {Segue::goToLineSegue, Kind::sheet, Destination::goToLine},
        {Segue::previewSegue, Kind::show, Destination::preview},
    };
    for (const auto &entry : segues)
        storyboard.registerSegue(TextViewController::rawValue(entry.segue), entry.kind, entry.destination);
}

} // namespace Editor
