#include "CoreForms.h"

#include <QLabel>

#include "BASICFORM.h"
#include "DevicePorts.h"
#include "OperationScreens.h"
#include "ProjectForms.h"
#include "UnitAuth.h"
#include "UnitMain.h"
#include "UnitOperationsMenu.h"
#include "UnitPwdChange.h"
#include "UnitRecInfo.h"
#include "UserRights.h"

namespace {

constexpr int kMenuResmi = 4;     // ButtonMenuUp
constexpr int kButtonsResmi = 14; // ButtonButtonsUp

} // namespace

void CoreEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    RegisterFormClass<TformMain>();
    RegisterFormClass<TformOperationsMenu>();
    RegisterFormClass<TformAuth>();
    RegisterFormClass<TformPwdChange>();
    RegisterFormClass<TformRecInfo>();
    YetkiliSifreSorusunuKur(&TformAuth::YetkiliSifreSor);
    CihazPortlari().ButonlariHazirla.Fill(&CoreButonlariniHazirla);
    EkranDenetimleriniKur();
}

void CoreButonlariniHazirla(QWidget *form)
{
    const struct
    {
        QLatin1String label;
        QLatin1String image;
        int picture;
        int fontSize;
        QColor colour; // invalid: the form's own
    } roles[] = {{QLatin1String("lblMenu_"), QLatin1String("imgMenu_"), kMenuResmi, 20, QColor()},
                 {QLatin1String("lblButtons_"), QLatin1String("imgButtons_"), kButtonsResmi, 15,
                  QColor(215, 107, 0)}};
    for (QLabel *label : form->findChildren<QLabel *>()) {
        const QString name = label->objectName();
        for (const auto &role : roles) {
            if (!name.startsWith(role.label))
                continue;
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(role.fontSize);
            f.setBold(true);
            label->setFont(f);
            if (role.colour.isValid()) {
                QPalette pal = label->palette();
                pal.setColor(QPalette::WindowText, role.colour);
                label->setPalette(pal);
            }
            const QString image = role.image + name.mid(role.label.size());
            if (auto *picture = form->findChild<QLabel *>(image)) {
                if (!ButonResmi(role.picture).isNull())
                    picture->setPixmap(ButonResmi(role.picture));
            }
        }
    }
}
