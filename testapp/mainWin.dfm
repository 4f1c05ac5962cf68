object Form4: TForm4
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Quoril Test Project'
  ClientHeight = 254
  ClientWidth = 566
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  object Edit1: TEdit
    Left = 319
    Top = 225
    Width = 234
    Height = 21
    TabOrder = 1
    OnKeyPress = Edit1KeyPress
  end
  object Quoril1: TQuoril
    Left = 16
    Top = 16
    Width = 289
    Height = 89
    TabOrder = 0
    TabStop = True
    BgColor = clWindow
    BorderColor = clWindowFrame
    TagBgColor = clSkyBlue
    TagBorderColor = clNavy
    Spacing = 8
    TextColor = clBlack
    MultiLine = True
    AutoHeight = False
    MaxHeight = 230
    OnTagClick = Quoril1TagClick
    OnTagAdded = Quoril1TagAdded
    OnTagRemoved = Quoril1TagRemoved
    OnChange = Quoril1Change
    OnRemoveConfirm = Quoril1RemoveConfirm
  end
  object PageControl1: TPageControl
    Left = 319
    Top = 8
    Width = 234
    Height = 211
    ActivePage = TabSheet1
    TabOrder = 2
    TabStop = False
    object TabSheet1: TTabSheet
      Caption = 'Options'
      object cbAllowDuplicates: TCheckBox
        Left = 3
        Top = 3
        Width = 198
        Height = 17
        Caption = 'Allow duplicates'
        TabOrder = 6
        TabStop = False
        OnClick = cbAllowDuplicatesClick
      end
      object cbCommaAccepts: TCheckBox
        Left = 3
        Top = 26
        Width = 198
        Height = 17
        Caption = 'Comma (,) accepts'
        Checked = True
        State = cbChecked
        TabOrder = 5
        TabStop = False
        OnClick = cbCommaAcceptsClick
      end
      object cbSemicolonAccepts: TCheckBox
        Left = 3
        Top = 49
        Width = 198
        Height = 17
        Caption = 'Semicolon (;) accepts'
        Checked = True
        State = cbChecked
        TabOrder = 4
        TabStop = False
        OnClick = cbSemicolonAcceptsClick
      end
      object cbSpaceAccepts: TCheckBox
        Left = 3
        Top = 72
        Width = 198
        Height = 17
        Caption = 'Space ( ) accepts'
        Checked = True
        State = cbChecked
        TabOrder = 3
        TabStop = False
        OnClick = cbSpaceAcceptsClick
      end
      object cbTrimInput: TCheckBox
        Left = 3
        Top = 93
        Width = 198
        Height = 17
        Caption = 'Trim input'
        Checked = True
        State = cbChecked
        TabOrder = 2
        TabStop = False
        OnClick = cbTrimInputClick
      end
      object cbNoLeadingSpaceInput: TCheckBox
        Left = 3
        Top = 116
        Width = 198
        Height = 17
        Caption = 'No leading space ( ) input'
        Checked = True
        State = cbChecked
        TabOrder = 1
        TabStop = False
        OnClick = cbNoLeadingSpaceInputClick
      end
      object cbMultiline: TCheckBox
        Left = 3
        Top = 139
        Width = 198
        Height = 17
        Caption = 'MultiLine'
        Checked = True
        State = cbChecked
        TabOrder = 0
        TabStop = False
        OnClick = cbMultilineClick
      end
      object cbAutoHeight: TCheckBox
        Left = 3
        Top = 162
        Width = 198
        Height = 17
        Caption = 'AutoHeight'
        TabOrder = 7
        TabStop = False
        OnClick = cbAutoHeightClick
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Events'
      ImageIndex = 1
      object Memo1: TMemo
        Left = 0
        Top = 0
        Width = 226
        Height = 183
        Align = alClient
        BorderStyle = bsNone
        TabOrder = 0
        TabStop = False
      end
    end
  end
end
