object Form1: TForm1
  Left = 200
  Top = 120
  ActiveControl = Edit1
  Caption = 'Every standard control'
  ClientHeight = 400
  ClientWidth = 760
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  Menu = MainMenu1
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Splitter1: TSplitter
    Left = 180
    Top = 29
    Width = 5
    Height = 352
    MinSize = 80
    ResizeStyle = rsUpdate
  end
  object SpeedButton1: TSpeedButton
    Left = 637
    Top = 263
    Width = 75
    Height = 25
    Hint = 'Bold text'
    AllowAllUp = True
    GroupIndex = 1
    Down = True
    Caption = '&Bold'
    Flat = True
    ParentShowHint = False
    ShowHint = True
  end
  object Bevel1: TBevel
    Left = 471
    Top = 325
    Width = 281
    Height = 2
    Shape = bsTopLine
  end
  object Label4: TLabel
    Left = 471
    Top = 335
    Width = 281
    Height = 30
    AutoSize = False
    Caption = 
      'One of every standard control, each with some properties at valu' +
      'es other than their defaults.'
    WordWrap = True
  end
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 760
    Height = 29
    Caption = 'ToolBar1'
    ShowCaptions = True
    TabOrder = 0
    object ToolButton1: TToolButton
      Left = 0
      Top = 0
      Action = Action2
    end
    object ToolButton2: TToolButton
      Left = 36
      Top = 0
      Width = 8
      Caption = 'ToolButton2'
      Style = tbsSeparator
    end
    object ToolButton3: TToolButton
      Left = 44
      Top = 0
      Hint = 'Wrap long lines'
      Caption = '&Wrap'
      Down = True
      Style = tbsCheck
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 29
    Width = 180
    Height = 352
    Align = alLeft
    BevelOuter = bvNone
    TabOrder = 1
    object Label3: TLabel
      Left = 0
      Top = 0
      Width = 180
      Height = 21
      Anchors = [akLeft, akTop, akRight]
      AutoSize = False
      Caption = '  Recent files'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
      Layout = tlCenter
    end
    object ListBox1: TListBox
      Left = 0
      Top = 21
      Width = 180
      Height = 331
      Anchors = [akLeft, akTop, akRight, akBottom]
      ItemHeight = 13
      Items.Strings = (
        'Annual report.txt'
        'Budget 2027.txt'
        'Meeting notes.txt'
        'Shopping list.txt')
      PopupMenu = PopupMenu1
      TabOrder = 0
    end
  end
  object GroupBox1: TGroupBox
    Left = 193
    Top = 37
    Width = 270
    Height = 150
    Caption = 'Personal details'
    TabOrder = 2
    object Label1: TLabel
      Left = 12
      Top = 25
      Width = 60
      Height = 13
      AutoSize = False
      Caption = '&Name:'
      FocusControl = Edit1
    end
    object Label2: TLabel
      Left = 12
      Top = 53
      Width = 60
      Height = 13
      AutoSize = False
      Caption = '&Country:'
      FocusControl = ComboBox1
    end
    object Edit1: TEdit
      Left = 80
      Top = 21
      Width = 175
      Height = 21
      MaxLength = 40
      TabOrder = 0
      Text = 'Ada Lovelace'
      OnChange = Edit1Change
    end
    object ComboBox1: TComboBox
      Left = 80
      Top = 49
      Width = 175
      Height = 21
      Style = csDropDownList
      DropDownCount = 6
      ItemIndex = 1
      TabOrder = 1
      Text = 'France'
      OnChange = ComboBox1Change
      Items.Strings = (
        'Finland'
        'France'
        'Germany'
        'Norway')
    end
    object CheckBox1: TCheckBox
      Left = 80
      Top = 79
      Width = 175
      Height = 17
      AllowGrayed = True
      Caption = 'Send me the &newsletter'
      Checked = True
      State = cbChecked
      TabOrder = 2
      OnClick = CheckBox1Click
    end
    object RadioButton1: TRadioButton
      Left = 80
      Top = 101
      Width = 175
      Height = 17
      Caption = '&Private'
      Checked = True
      TabOrder = 3
      TabStop = True
    end
    object RadioButton2: TRadioButton
      Left = 80
      Top = 123
      Width = 175
      Height = 17
      Caption = '&Business'
      TabOrder = 4
    end
  end
  object PageControl1: TPageControl
    Left = 471
    Top = 37
    Width = 281
    Height = 150
    ActivePage = TabSheet1
    TabOrder = 3
    object TabSheet1: TTabSheet
      Caption = 'Notes'
      object Memo1: TMemo
        Left = 0
        Top = 0
        Width = 273
        Height = 122
        Anchors = [akLeft, akTop, akRight, akBottom]
        Lines.Strings = (
          'A memo on the first page.'
          'Its lines are stored in the form file.')
        ScrollBars = ssVertical
        TabOrder = 0
        WantTabs = True
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Options'
    end
    object TabSheet3: TTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
  end
  object RadioGroup1: TRadioGroup
    Left = 193
    Top = 195
    Width = 270
    Height = 60
    Caption = 'Paper size'
    Columns = 3
    ItemIndex = 1
    Items.Strings = (
      'A3'
      'A4'
      'Letter')
    TabOrder = 4
  end
  object TabControl1: TTabControl
    Left = 471
    Top = 195
    Width = 281
    Height = 60
    HotTrack = True
    TabOrder = 5
    Tabs.Strings = (
      'Day'
      'Week'
      'Month')
    TabIndex = 1
    object Label5: TLabel
      Left = 8
      Top = 32
      Width = 265
      Height = 13
      AutoSize = False
      Caption = 'Three meetings and one deadline this week.'
    end
  end
  object ScrollBox1: TScrollBox
    Left = 193
    Top = 263
    Width = 270
    Height = 110
    HorzScrollBar.Tracking = True
    TabOrder = 6
    object Image1: TImage
      Left = 8
      Top = 8
      Width = 48
      Height = 48
      Center = True
      Picture.Data = {
        07544269746D6170360C0000424D360C00000000000036000000280000002000
        0000200000000100180000000000000C00000000000000000000000000000000
        000046963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C
        46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963C46963C46963CFFDDC2FFDDC2FFDDC2FFDDC2FFDDC2
        FFDDC2FFDDC246963C46963C46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963C46963CFFDBBEFFDBBEFFDBBEFFDBBEFFDBBEFFDBBEFFDBBE
        FFDBBEFFDBBEFFDBBEFFDBBE46963C46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963C46963C46963CFFD9BBFFD9BBFFD9BBFFD9BBFFD9BBFFD9BBFFD9BBFFD9BB
        FFD9BBFFD9BBFFD9BBFFD9BBFFD9BB46963C46963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963CFFD7B8FFD7B8FFD7B8FFD7B8FFD7B8FFD7B8FFD7B8FFD7B8FFD7B8FFD7B8
        FFD7B8FFD7B8FFD7B8FFD7B8FFD7B8FFD7B846963C46963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963C46
        963CFFD4B5FFD4B5FFD4B5FFD4B5FFD4B5FFD4B5FFD4B5FFD4B5FFD4B5FFD4B5
        FFD4B5FFD4B5FFD4B5FFD4B5FFD4B5FFD4B5FFD4B546963C46963C46963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963C46963C46963CFF
        D4B5FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2
        FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B2FFD2B246963C4696
        3C46963C46963C46963C46963C46963C46963C46963C46963CFFD2B2FFD2B2FF
        D2B2FFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AE
        FFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AEFFD0AE4696
        3C46963C46963C46963C46963C46963C46963C46963CFFD0AEFFD0AEFFD0AEFF
        D0AEFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEAB
        FFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCE
        ABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFFCEABFF
        CEABFFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8
        FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCB
        A8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FFCBA8FF
        CBA8FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5
        FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9
        A5FFC9A528C8FFFFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FFC9A5FF
        C9A5FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1
        FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FFC7A128C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FFFFC7A1FFC7A1FFC7A1FFC7A1FFC7A1FF
        C7A1FFC59EFFC59EFFC59EFFC59EFFC59EFFC59EFFC59EFFC59EFFC59EFFC59E
        FFC59EFFC59EFFC59EFFC59EFFC59EFFC59EFFC59EFFC59E28C8FF28C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FFFFC59EFFC59EFFC59EFFC59EFF
        C59EFFC29BFFC29BFFC29BFFC29BFFC29BFFC29BFFC29BFFC29BFFC29BFFC29B
        FFC29BFFC29BFFC29BFFC29BFFC29BFFC29BFFC29BFFC29B28C8FF28C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FFFFC29BFFC29BFFC29BFFC29BFF
        C29BFFC098FFC098FFC098FFC098FFC098FFC098FFC098FFC098FFC098FFC098
        FFC098FFC098FFC098FFC098FFC098FFC098FFC098FFC09828C8FF28C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FFFFC098FFC098FFC098FFC098FF
        C098FFBE95FFBE95FFBE95FFBE95FFBE95FFBE95FFBE95FFBE95FFBE95FFBE95
        FFBE95FFBE95FFBE95FFBE95FFBE95FFBE95FFBE9528C8FF28C8FF28C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FFFFBE95FFBE95FFBE95FF
        BE95FFBC91FFBC91FFBC91FFBC91FFBC91FFBC91FFBC91FFBC91FFBC91FFBC91
        FFBC91FFBC91FFBC91FFBC91FFBC91FFBC91FFBC91FFBC9128C8FF28C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FFFFBC91FFBC91FFBC91FFBC91FF
        BC91FFB98EFFB98EFFB98EFFB98EFFB98EFFB98EFFB98EFFB98EFFB98EFFB98E
        FFB98EFFB98EFFB98EFFB98EFFB98EFFB98EFFB98EFFB98E28C8FF28C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FFFFB98EFFB98EFFB98EFFB98EFF
        B98EFFB78BFFB78BFFB78BFFB78BFFB78BFFB78BFFB78BFFB78BFFB78BFFB78B
        FFB78BFFB78BFFB78BFFB78BFFB78BFFB78BFFB78BFFB78B28C8FF28C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FF28C8FFFFB78BFFB78BFFB78BFFB78BFF
        B78BFFB588FFB588FFB588FFB588FFB588FFB588FFB588FFB588FFB588FFB588
        FFB588FFB588FFB588FFB588FFB588FFB588FFB588FFB588FFB58828C8FF28C8
        FF28C8FF28C8FF28C8FF28C8FF28C8FFFFB588FFB588FFB588FFB588FFB588FF
        B588FFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB384
        FFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB3
        84FFB38428C8FFFFB384FFB384FFB384FFB384FFB384FFB384FFB384FFB384FF
        B384FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081
        FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB0
        81FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FFB081FF
        B081FFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7E
        FFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE
        7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFFAE7EFF
        AE7EFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7B
        FFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC
        7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFFAC7BFF
        AC7BFFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78
        FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA
        78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FFAA78FF
        AA78}
      Proportional = True
      Stretch = True
    end
    object Shape1: TShape
      Left = 64
      Top = 8
      Width = 48
      Height = 48
      Brush.Color = clSkyBlue
      Pen.Color = clNavy
      Pen.Width = 2
      Shape = stCircle
    end
    object Panel2: TPanel
      Left = 120
      Top = 8
      Width = 220
      Height = 48
      Alignment = taLeftJustify
      BevelInner = bvLowered
      BorderWidth = 4
      Caption = 'A panel beyond the edge'
      Color = clInfoBk
      ParentBackground = False
      TabOrder = 0
    end
  end
  object Button1: TButton
    Left = 471
    Top = 263
    Width = 75
    Height = 25
    Cursor = crHandPoint
    Action = Action1
    Default = True
    TabOrder = 7
  end
  object BitBtn1: TBitBtn
    Tag = 7
    Left = 554
    Top = 263
    Width = 75
    Height = 25
    TabOrder = 8
    Kind = bkOK
  end
  object ScrollBar1: TScrollBar
    Left = 471
    Top = 298
    Width = 281
    Height = 17
    LargeChange = 10
    Max = 200
    PageSize = 0
    Position = 30
    SmallChange = 2
    TabOrder = 9
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 381
    Width = 760
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 200
      end
      item
        Alignment = taCenter
        Text = 'Line 1, column 1'
        Width = 150
      end
      item
        Text = 'INS'
        Width = 50
      end>
  end
  object ActionList1: TActionList
    Left = 600
    Top = 336
    object Action1: TAction
      Category = 'File'
      Caption = '&New'
      Hint = 'Create a new document'
      ShortCut = 16462
      OnExecute = Action1Execute
    end
    object Action2: TAction
      Category = 'File'
      Caption = '&Save'
      Hint = 'Save the document'
      ShortCut = 16467
      OnExecute = Action2Execute
    end
  end
  object MainMenu1: TMainMenu
    Left = 640
    Top = 336
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Action = Action1
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        OnClick = Exit1Click
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object About1: TMenuItem
        Caption = '&About...'
      end
    end
  end
  object PopupMenu1: TPopupMenu
    Left = 680
    Top = 336
    object Copy1: TMenuItem
      Caption = '&Copy'
      ShortCut = 16451
    end
    object Paste1: TMenuItem
      Caption = '&Paste'
      Enabled = False
      ShortCut = 16470
    end
  end
end
