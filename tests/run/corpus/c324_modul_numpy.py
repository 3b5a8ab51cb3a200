import emoji
