// The steps every navigation control comes down to: load a scene by path or
// name (now or in the background), load a build-index neighbour, open the
// maker's web pages. A bad target loads nothing; the scene manager logs why.
#pragma once

#include <string_view>

namespace gemar {

class CheckContext;
class Component;

void LoadPath(const Component& from, std::string_view pathOrName);
void LoadPathInBackground(const Component& from, std::string_view pathOrName);
void LoadBuildIndex(const Component& from, int buildIndex);
// The active scene's build index plus `offset` (+1 next, -1 previous).
void LoadNeighbour(const Component& from, int offset);

// The addresses come from the app settings, not from the behaviours.
void OpenHomePage(const Component& from);
void OpenHelpPage(const Component& from);

// Scene check: reports a next (+1) or back (-1) control named `control` whose
// build-list neighbour lies outside the list.
void CheckNeighbour(const Component& at, CheckContext& ctx, std::string_view control, int offset);

}  // namespace gemar
