// Extra objects that follow one named animation: the template is spawned once
// when the animation starts and destroyed when it ends; the sub-object and
// the object to hide follow it frame by frame.
#include "sensations/animate_automatic_sub_object.h"

#include <gtest/gtest.h>

#include "tests/sensations/sensations_rig.h"

namespace gemar::testing {
namespace {

// The helper and the template both sit away from the origin, at (1, 0, 0) and (5, 5, 5). A copy at
// local zero under the content therefore takes its place from neither of them.
struct SubRig {
  TestWorld w;
  GameObject* content = nullptr;
  GameObject* model = nullptr;
  Animator* anim = nullptr;
  GameObject* sub = nullptr;
  GameObject* hidden = nullptr;
  GameObject* web = nullptr;
  AnimateAutomaticSubObject* helper = nullptr;

  SubRig() {
    content = w.Make("Content");
    model = w.Make("Model", content);
    anim = AddAnimator(w, model, "spin");
    sub = w.Make("Sub", content);
    hidden = w.Make("Hidden", content);
    web = w.Make("Web");  // the model of the copies
    web->transform().localPosition = {5, 5, 5};
    GameObject* at = w.Make("Helper", content);
    at->transform().localPosition = {1, 0, 0};
    helper = w.Add<AnimateAutomaticSubObject>(at);
    helper->animator = anim;
    // This names the animation state that the tests start with Play; the "spin" given to
    // AddAnimator above picks the controller.
    helper->animationName = "spin";
    helper->subObject = sub;
    helper->objectToHide = hidden;
    helper->templateToSpawn = web;
    w.Step();
  }
  // Looks only at direct children of the content, so a copy spawned under any other parent is not
  // counted. Each comparison adds 1 or 0.
  int copies() const {
    int n = 0;
    for (Transform* c : content->transform().children()) n += c->gameObject().name == "Web(Clone)";
    return n;
  }
};

TEST(SubObject, SpawnsOnceWhileTheAnimationPlaysAndDestroysAfter) {
  SubRig r;
  EXPECT_FALSE(r.sub->activeSelf());
  EXPECT_EQ(0, r.copies());
  r.anim->Play("spin");
  r.w.Step();
  ASSERT_EQ(1, r.copies());
  // The helper's own reference to the copy. It has to read as null once the copy is destroyed,
  // which is checked after the animation ends.
  GameObject* copy = r.helper->spawnedCopy.get();
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(&r.content->transform(), copy->transform().parent());
  EXPECT_EQ(Vec3(0), copy->transform().localPosition);
  EXPECT_TRUE(r.sub->activeSelf());
  // The object is hidden by moving it far away, not by deactivating it, so its position is what
  // tells.
  EXPECT_EQ(Vec3(1000, 1000, 1000), r.hidden->transform().localPosition);
  r.w.Step(5);
  EXPECT_EQ(1, r.copies()) << "not spawned again while it plays";
  // The same pointer as before rules out a copy that was destroyed and replaced, which the count
  // alone would miss.
  EXPECT_EQ(copy, r.helper->spawnedCopy.get());
  r.anim->Play("rest");
  r.w.Step();
  EXPECT_EQ(0, r.copies());
  EXPECT_EQ(nullptr, r.helper->spawnedCopy.get());
  EXPECT_FALSE(r.sub->activeSelf());
  EXPECT_EQ(Vec3(0), r.hidden->transform().localPosition);
  r.anim->Play("spin");
  // Several frames, so that a second spawn within the new pass would show in the count.
  r.w.Step(3);
  EXPECT_EQ(1, r.copies()) << "a new pass of the animation spawns a new copy";
}

TEST(SubObject, WithoutAnimatorReportsOnce) {
  TestWorld w;
  auto* helper = w.Add<AnimateAutomaticSubObject>(w.Make("Helper"));
  helper->animationName = "spin";
  // Three frames with the animator missing must leave one message, not one per frame.
  w.Step(3);
  EXPECT_EQ(std::vector<std::string>{"AnimateAutomaticSubObject on \"Helper\": animator is not set, so nothing is shown or spawned"},
            w.Logs());
}

}  // namespace
}  // namespace gemar::testing
