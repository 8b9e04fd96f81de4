#pragma once
// Helpers of the pressure-maintenance chart tests: the unit fixture of the engine tests (labelled
// fictional units and curves over a fixture catalogue), a parent window for the charts, and
// readers of what a chart holds.

#include "pressure/pressure_support.h"

#include "pressure/charts/pmcharts.h"
#include "pressure/charts/pmgauge.h"

#include <QChart>
#include <QCoreApplication>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QWidget>

#include <memory>

class PMChartTest : public PMUnitTest {
protected:
    // The chart's series by name; the first of a name.
    static QXYSeries* SeriesNamed(QChartView* view, const QString& name)
    {
        for (QAbstractSeries* s : view->chart()->series())
            if (s->name() == name)
                return qobject_cast<QXYSeries*>(s);
        return nullptr;
    }
    // The legend's entries as the user sees them (the view shown so that the legend is laid out).
    static QStringList LegendNames(QChartView* view)
    {
        view->show();
        QCoreApplication::processEvents();
        QStringList names;
        for (QLegendMarker* m : view->chart()->legend()->markers())
            if (m->isVisible())
                names << m->label();
        return names;
    }
    static QValueAxis* Axis(QChartView* view, Qt::Orientation o)
    {
        const QList<QAbstractAxis*> axes = view->chart()->axes(o);
        return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
    }

    QWidget parent;
};
