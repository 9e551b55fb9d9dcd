#pragma once
// A dialog other dialogs dock to, edge to edge: a docked follower moves with
// its master, snaps to the master's edge when dragged near it and comes loose
// when dragged away. The window system tells of a move only after it
// happened, so a follower is carried along once its master stands at its new
// place, and snaps (or is held) once it stands at its own. Where windows
// cannot be placed by coordinates nothing is carried or snapped; the host
// says so once at start-up.
#include <vector>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CMagDialog : public plat::CDialogModel {
public:
  // Sides a follower docks to; kAnySide only as the allowed sides.
  enum : int { kNoSide = 0, kAnySide = 1, kLeft = 2, kRight = 4, kTop = 8, kBottom = 16 };
  // How far around each of the master's edges a follower is caught.
  static constexpr int kCatch = 50;
  // A top or bottom follower overlaps its master by this much.
  static constexpr int kOverlap = 8;

  CMagDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl);
  ~CMagDialog() override;

  // Docks the follower to `side` of this dialog: appends its entry and sets
  // its allowed sides to any, its docked flag and side. The caller then sets
  // the follower's master to this dialog.
  void AddFollower(CMagDialog *follower, int side);
  // Takes the follower's entry out (the later entries move up); false when
  // it has none.
  bool RemoveFollower(CMagDialog *follower);

  // The Parts set these members directly.
  CMagDialog *m_pMaster = nullptr;
  int m_nAllowedSides = 0;
  int m_nDockedSide = kNoSide;
  int m_bDocked = 0;
  int m_bMovedByMaster = 0;
  int m_nMinDockedHeight = 350;

  struct Follower {
    CMagDialog *wnd = nullptr; // not owned
    int attached = 0;
    int side = kNoSide;
  };
  const std::vector<Follower> &Followers() const { return m_followers; }

  // Where a follower of `size` stands on `side` of a master at `master`,
  // when shown or carried along.
  static plat::Rect DockedRect(const plat::Rect &master, int side, plat::Size size);

protected:
  // The master moved: carries its visible attached followers along.
  virtual void OnMasterMoved();
  // The follower stands at `rect`, placed by the user or its owner: it snaps
  // to, or comes loose from, its master's edges.
  virtual void OnMoving(const plat::Rect &rect);
  // A docked follower keeps to its master's edge: the place and size it is
  // held to, from the place asked for.
  plat::Rect HeldRect(const plat::Rect &asked) const;
  virtual void OnShowWindow(bool show);
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

private:
  // Drops the links both ways between this dialog, its master and followers.
  void Unlink();
  void OnMove();
  // Moves this dialog without it reacting to its own move.
  void PlaceSelf(const plat::Rect &rect);
  // Snaps, then holds a docked follower to its master's edge.
  void FollowerPlaced();
  bool CanPlace() const;
  Follower *EntryOf(const CMagDialog *follower);

  std::vector<Follower> m_followers;
  bool m_placing = false;
};

} // namespace qel
