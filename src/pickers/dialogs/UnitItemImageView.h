#pragma once

#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformItemImageView;
}

class QLabel;

// "Ürün Resmi": an item's picture, large.
class TformItemImageView : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformItemImageView(QWidget *parent = nullptr);
    ~TformItemImageView() override;

    // Shows a copy of the picture of `AImage` modally.
    static void UrunResmiGoster(const QLabel *AImage);

    QLabel *imgResim1 = nullptr;

private:
    std::unique_ptr<Ui::TformItemImageView> ui;
};
