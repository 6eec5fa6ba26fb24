/*
 * Registers the VIP views and pictures in a ClassSpace. Each entry pairs a name with a
 * meta-object, a factory and, for some, a class object that holds what its instances share.
 * nomes() lists the same names that definir() tries to define, so a class added to one must be
 * added to the other.
 */
#include "DefinirVipApp.h"
#include "GiveYourselfOpenView.h"
#include "ImagemVip.h"
#include "LevelPrivilegeView.h"
#include "PrivilegeViewItem.h"
#include "VipFrameHead.h"
#include "VipLevelIcon.h"
#include "runtime/ModuleServices.h"

QStringList DefinirVipApp::nomes()
{
    QStringList l{QString::fromLatin1(GameName::VipLevelIcon), QString::fromLatin1(GameName::LevelPrivilegeView),
                  QString::fromLatin1(GameName::PrivilegeViewItem), QString::fromLatin1(GameName::VipFrameHead),
                  QString::fromLatin1(GameName::GiveYourselfOpenView)};
    for (const ImagensVip::Nome& n : ImagensVip::nomes())
        l.append(QString::fromLatin1(n.classe));
    return l;
}

void DefinirVipApp::definir(ClassSpace& space, ModuleServices& services, QStringList& falharam)
{
    // The factories can run long after this call, so they copy plain pointers; the space and the
    // services must outlive them.
    ClassSpace* s = &space;
    ModuleServices* servicos = &services;
    auto definir = [&](const char* nome, const QMetaObject* meta, QObject* classe, std::function<QObject*()> fabrica) {
        ClassDef d;
        d.name = QString::fromLatin1(nome);
        d.meta = meta;
        d.classObject = classe;
        d.factory = std::move(fabrica);
        if (!space.define(std::move(d)))
            falharam.append(QString::fromLatin1(nome));
    };
    auto* icone = new VipLevelIconClasse(s);
    // The QPointer turns null if the class object is destroyed, so the factory never passes on a
    // dangling pointer.
    QPointer<VipLevelIconClasse> ic(icone);
    definir(GameName::VipLevelIcon, &VipLevelIcon::staticMetaObject, icone, [s, ic] { return new VipLevelIcon(s, ic); });
    definir(GameName::VipFrameHead, &VipFrameHead::staticMetaObject, new VipFrameHeadClasse(s),
            [s] { return new VipFrameHead(s); });
    definir(GameName::LevelPrivilegeView, &LevelPrivilegeView::staticMetaObject, nullptr,
            [s] { return new LevelPrivilegeView(s); });
    definir(GameName::PrivilegeViewItem, &PrivilegeViewItem::staticMetaObject, nullptr,
            [s] { return new PrivilegeViewItem(s); });
    // LevelPrivilegeView looks up this class object to fill its reward row through getVipinfo().
    definir(GameName::GiveYourselfOpenView, &GiveYourselfOpenView::staticMetaObject, new GiveYourselfOpenViewClasse(s),
            [s, servicos] { return new GiveYourselfOpenView(s, servicos); });
    for (const ImagensVip::Nome& n : ImagensVip::nomes()) {
        // Names that share art, such as the two for "selo_13_g", still get one class object each.
        auto* classe = new ImagemVipClasse(QString::fromLatin1(n.arte));
        QPointer<ImagemVipClasse> c(classe);
        definir(n.classe, &ImagemVip::staticMetaObject, classe, [c] { return new ImagemVip(c); });
    }
}
