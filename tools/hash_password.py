#!/usr/bin/env python3
"""Prints the stored form of a hidden-products password for the catalogue's PASSWORD_PARAM texts:
"pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" (PBKDF2-HMAC-SHA256, 32-byte key, a
random 16-byte salt unless one is given). The clear password never goes into the catalogue.

    hash_password.py PASSWORD [ITERATIONS [SALT]]
"""
import base64
import hashlib
import os
import sys


def stored_form(password, iterations=200000, salt=None):
    salt = os.urandom(16) if salt is None else salt
    key = hashlib.pbkdf2_hmac('sha256', password.encode('utf-8'), salt, iterations, 32)
    return 'pbkdf2-sha256$%d$%s$%s' % (iterations, base64.b64encode(salt).decode(), base64.b64encode(key).decode())


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    iterations = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    salt = sys.argv[3].encode('utf-8') if len(sys.argv) > 3 else None
    print(stored_form(sys.argv[1], iterations, salt))
