#!/usr/bin/python3
"""Prints the minimum pressure p0 (Pa, gauge) of water for a static height and a safety
temperature limiter, from IAPWS-IF97 (Debian's python3-iapws): density at 20 degC and 1 atm,
saturation pressure at the limiter above that at 100 degC, plus the 30000 Pa margin.

Usage: p0_reference.py HEIGHT_M LIMITER_DEGC"""
import sys

from iapws import IAPWS97
from iapws.iapws97 import _PSat_T

height, limiter = float(sys.argv[1]), float(sys.argv[2])
rho = IAPWS97(T=293.15, P=0.101325).rho
vapour = max(0.0, (_PSat_T(limiter + 273.15) - _PSat_T(373.15)) * 1e6) if limiter >= 100 else 0.0
print(repr(rho * 9.81 * height + vapour + 30000.0))
