// Tree structure: ownership, freeing at the end of the frame, entry and ready order, paths, groups.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tests/probe.hpp"

namespace engine::test {
namespace {

using Names = std::vector<std::string>;

// root -> a (a1, a2 (a2x)), b
struct Fixture {
  Journal journal;
  SceneTree tree;
  Probe *a, *a1, *a2, *a2x, *b;
  Fixture() {
    auto pa = probe("a", &journal);
    a1 = pa->add_child(probe("a1", &journal));
    a2 = pa->add_child(probe("a2", &journal));
    a2x = a2->add_child(probe("a2x", &journal));
    a = tree.root()->add_child(std::move(pa));
    b = tree.root()->add_child(probe("b", &journal));
  }
};

TEST(SceneNode, EntryReadyAndExitOrder) {
  Fixture f;
  // Entering: parents first; ready: children first; both once per node.
  EXPECT_EQ(only(f.journal, "enter"), (Names{"a", "a1", "a2", "a2x", "b"}));
  EXPECT_EQ(only(f.journal, "ready"), (Names{"a1", "a2x", "a2", "a", "b"}));

  f.journal.clear();
  std::unique_ptr<Node> taken = f.tree.root()->remove_child(f.a);
  ASSERT_EQ(taken.get(), f.a);
  // Leaving: children first, last child first.
  EXPECT_EQ(only(f.journal, "exit"), (Names{"a2x", "a2", "a1", "a"}));
  EXPECT_FALSE(f.a->is_inside_tree());
  EXPECT_FALSE(f.a2x->is_inside_tree());
  EXPECT_EQ(f.a->parent(), nullptr);

  // Re-entering does not repeat `_ready`.
  f.journal.clear();
  f.b->add_child(std::move(taken));
  EXPECT_EQ(only(f.journal, "enter"), (Names{"a", "a1", "a2", "a2x"}));
  EXPECT_TRUE(only(f.journal, "ready").empty());
  EXPECT_EQ(f.tree.root()->get_node("b/a/a2/a2x"), f.a2x);
}

TEST(SceneNode, ShuttingTheTreeDownRunsExitCallbacks) {
  Journal journal;
  {
    SceneTree tree;
    tree.root()->add_child(probe("a", &journal))->add_child(probe("b", &journal));
  }
  EXPECT_EQ(only(journal, "exit"), (Names{"b", "a"}));
  EXPECT_EQ(only(journal, "freed"), (Names{"a", "b"}));
}

TEST(SceneNode, SignalsAndNodeAddedFollowTheSubtree) {
  Journal journal;
  SceneTree tree;
  Names added, entered_children;
  tree.node_added.connect([&](Node* n) { added.push_back(n->name()); });
  tree.root()->child_entered.connect([&](Node* n) { entered_children.push_back(n->name()); });
  auto sub = probe("panel");
  sub->add_child(probe("button"));
  Node* panel = tree.root()->add_child(std::move(sub));
  int exiting = 0;
  panel->tree_exiting.connect([&] { ++exiting; });
  EXPECT_EQ(added, (Names{"panel", "button"}));
  EXPECT_EQ(entered_children, (Names{"panel"}));  // direct children only
  // A node built outside the tree is announced only when it joins it.
  auto loose = probe("loose");
  loose->add_child(probe("inner"));
  EXPECT_EQ(added.size(), 2u);
  panel->add_child(std::move(loose));
  EXPECT_EQ(added, (Names{"panel", "button", "loose", "inner"}));
  tree.root()->remove_child(panel);
  EXPECT_EQ(exiting, 1);
}

TEST(SceneNode, QueueFreeWaitsForTheEndOfTheFrame) {
  Fixture f;
  bool seen_in_deferred = false;
  f.a->on_process = [&](double) {
    f.a->queue_free();
    f.a->queue_free();   // twice is harmless
    f.a2->queue_free();  // a child of a node already queued
    f.tree.call_deferred(
        [&] { seen_in_deferred = f.tree.root()->get_node("a/a2/a2x") != nullptr; });
  };
  f.b->on_process = [&](double) {
    // Later in the same frame the queued node is still there.
    EXPECT_EQ(f.tree.root()->find_child("a1"), f.a1);
    EXPECT_TRUE(f.a->is_queued_for_deletion());
  };
  f.journal.clear();
  f.tree.process_frame(0.016);
  EXPECT_TRUE(seen_in_deferred);
  EXPECT_EQ(f.tree.root()->child_count(), 1u);
  EXPECT_EQ(f.tree.root()->child(0), f.b);
  EXPECT_EQ(only(f.journal, "freed").size(), 4u);
  // Exit runs before destruction, for every node of the subtree.
  EXPECT_EQ(only(f.journal, "exit"), (Names{"a2x", "a2", "a1", "a"}));
  f.b->on_process = nullptr;
  f.tree.process_frame(0.016);  // nothing left to free twice
}

TEST(SceneNode, RemovingAndFreeingDuringAPassIsSafe) {
  Fixture f;
  // `a1` frees its sibling `a2` (and `a2x`) by taking and dropping it mid-pass; both would run
  // later in this pass.
  f.a1->on_process = [&](double) { (void)f.a->remove_child(f.a2); };
  f.tree.process_frame(0.016);
  EXPECT_EQ(only(f.journal, "freed"), (Names{"a2", "a2x"}));
  EXPECT_EQ(f.b->process_calls, 1);

  // A queued node taken out of the tree by its owner is not destroyed under the owner's feet.
  Probe* b = f.b;
  b->queue_free();
  std::unique_ptr<Node> held = f.tree.root()->remove_child(b);
  f.tree.process_frame(0.016);
  EXPECT_EQ(held.get(), b);
  // Once it is back in a tree, the pending free goes ahead.
  f.tree.root()->add_child(std::move(held));
  f.tree.process_frame(0.016);
  EXPECT_EQ(f.tree.root()->find_child("b"), nullptr);
}

TEST(SceneNode, RefusesBadChildren) {
  set_log_quiet(true);
  SceneTree tree;
  EXPECT_EQ(tree.root()->add_child(std::unique_ptr<Node>()), nullptr);
  // A tree root cannot be put under its own descendant.
  auto top = probe("top");
  Node* top_raw = top.get();
  Node* leaf = top->add_child(probe("leaf"));
  EXPECT_EQ(leaf->add_child(std::move(top)), nullptr);
  EXPECT_EQ(leaf->parent(), top_raw);
  EXPECT_EQ(leaf->child_count(), 0u);
  delete top_raw;  // the refused node was handed back to nobody; its real owner frees it
  set_log_quiet(false);
  Node other("x");
  EXPECT_EQ(tree.root()->remove_child(&other), nullptr);
}

TEST(SceneNode, PathsAndLookups) {
  Fixture f;
  Node* root = f.tree.root();
  struct Case {
    Node* from;
    const char* path;
    Node* want;
  };
  const Case cases[] = {
      {root, "a", f.a},        {root, "a/a2/a2x", f.a2x}, {f.a2x, "..", f.a2},
      {f.a1, "../a2", f.a2},   {f.a, "./a1", f.a1},       {root, "", root},
      {root, "a2", nullptr},   {root, "a/zz", nullptr},   {root, "..", nullptr},
      {f.a, "a2//a2x", f.a2x},
  };
  for (const auto& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.want) << c.path;
  EXPECT_EQ(root->find_child("a2x"), f.a2x);
  EXPECT_EQ(root->find_child("a2x", false), nullptr);
  EXPECT_EQ(f.a2->index(), 1u);
  EXPECT_TRUE(f.a->is_ancestor_of(f.a2x));
  EXPECT_FALSE(f.a2x->is_ancestor_of(f.a));
  f.a->move_child(f.a2, 0);
  EXPECT_EQ(f.a->child(0), f.a2);
  f.a->move_child(f.a2, 99);
  EXPECT_EQ(f.a->child(1), f.a2);
}

TEST(SceneNode, GroupsListInTreeOrder) {
  Fixture f;
  // Joined in an order unlike the tree's.
  for (Node* n : {static_cast<Node*>(f.b), static_cast<Node*>(f.a2x), static_cast<Node*>(f.a)})
    n->add_to_group("pad");
  f.a2x->add_to_group("pad");  // joining twice keeps one membership
  auto names = [&](const char* g) {
    Names out;
    for (Node* n : f.tree.nodes_in_group(g)) out.push_back(n->name());
    return out;
  };
  EXPECT_EQ(names("pad"), (Names{"a", "a2x", "b"}));
  EXPECT_EQ(f.tree.first_node_in_group("pad"), f.a);
  EXPECT_EQ(f.a2x->groups().size(), 1u);
  // Nodes outside the tree are not listed, but keep their groups.
  auto taken = f.a->remove_child(f.a2);
  EXPECT_EQ(names("pad"), (Names{"a", "b"}));
  EXPECT_TRUE(f.a2x->is_in_group("pad"));
  f.b->remove_from_group("pad");
  EXPECT_EQ(names("pad"), (Names{"a"}));
  EXPECT_TRUE(names("none").empty());
  EXPECT_EQ(f.tree.first_node_in_group("none"), nullptr);
}

}  // namespace
}  // namespace engine::test
