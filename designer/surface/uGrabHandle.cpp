#include "designer/surface/uGrabHandle.h"

TGrabHandle *DesignGrabHandle = nullptr;
QPointer<QWidget> PasteTarget;

TGrabHandle::TGrabHandle(QObject *parent) : QObject(parent) {}

void TGrabHandle::SetDesignControl(QWidget *designControl) { m_controlForWork = designControl; }
void TGrabHandle::VisiblePanels(bool) {}
void TGrabHandle::UpdatePanels() {}
void TGrabHandle::DestroyPanels() {}

// The clipboard commands act on the selected control; nothing is selected yet.
void TGrabHandle::Cut() {}
void TGrabHandle::Copy() {}
void TGrabHandle::Paste() {}
void TGrabHandle::Delete() {}
